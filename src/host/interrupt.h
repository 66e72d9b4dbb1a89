// The host's own Ctrl-C: whether the user asked to stop the call in
// progress. Cheap enough to ask every few milliseconds of work; ask only on
// the host's thread.
#pragma once

namespace host {

bool interruptRequested();

}  // namespace host
