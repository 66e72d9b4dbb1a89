// A host seam header that names a solver type.
#pragma once

#include <nvector/nvector_serial.h>

void handOver(N_Vector y);
