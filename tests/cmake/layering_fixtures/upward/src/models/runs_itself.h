// A model unit that reaches up into the core.
#pragma once

#include "core/batch.h"
