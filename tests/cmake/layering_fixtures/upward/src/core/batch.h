// The core, as the fixture needs it.
#pragma once

#include "models/runs_itself.h"
