// A request to end the program, as a desktop session's end or `kill` sends it (SIGTERM):
// the program then ends in its own order, as its Exit command does, instead of being cut
// off with its settings unwritten. The signal handler only writes a byte to a pipe whose
// read end the program's event loop watches. A second SIGTERM, while the first is still
// being answered, ends the process at once as the signal would have.
#pragma once

namespace platform {

// From now on SIGTERM becomes readable on the returned descriptor (non-blocking, closed
// on exec); -1 when no pipe could be made or the process ignores SIGTERM, which then
// stays as it was. Installing it again gives the same descriptor.
int WatchTerminationRequests();

// Empties the descriptor after the loop saw it readable; true when a request was there.
bool TakeTerminationRequest();

}  // namespace platform
