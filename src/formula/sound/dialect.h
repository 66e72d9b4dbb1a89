// The two readings of a formula text: 'specified', the default, and 'sound'.
#pragma once

enum class Dialect { specified, sound };
