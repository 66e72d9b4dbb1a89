#include "host/interrupt.h"

#include "host/mex_api.h"

#if defined(HOST_OCTAVE)
#include <octave/quit.h>
#elif defined(HOST_MATLAB)
// MATLAB's interrupt check, from libut; it has no header of its own.
extern "C" bool utIsInterruptPending(void);
#endif

namespace host {

bool interruptRequested() {
#if defined(HOST_OCTAVE)
  // A caught signal not yet turned into a pending interrupt counts too: the
  // interpreter acts on it once the call has ended.
  return octave_interrupt_state > 0 || octave_signal_caught != 0;
#else
  return utIsInterruptPending();
#endif
}

}  // namespace host
