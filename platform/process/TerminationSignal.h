#pragma once
// The end of the user's session as a program with an event loop sees it: here the signal
// SIGTERM. Once watched, the signal no longer ends the process at once; a descriptor becomes
// readable instead, so the program can leave its event loop and clean up as on a normal exit.

namespace platform {

// Starts watching (once per process; later calls return the same descriptor). The descriptor to
// watch for reading, or -1 when watching could not be set up (the signal then ends the process
// as before).
int watchTerminationSignal();

// Reads what the signal left on the descriptor; true when the signal arrived since the last call.
bool takeTerminationSignal();

} // namespace platform
