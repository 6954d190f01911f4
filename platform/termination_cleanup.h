// Files a process must not leave behind when a signal ends it: the sockets
// of its message endpoints. Their paths are noted beforehand, so that the
// signal handler only unlinks them (which is safe in a handler) and then
// lets the signal end the process as it would have.
#pragma once

#include <string>

namespace platform {

// Notes the path; the returned slot gives it up again. -1 when the path is
// too long or every slot is taken: the file is then only removed the usual way.
int NoteFileToRemoveOnTermination(const std::string& path);
void ForgetFileToRemoveOnTermination(int slot);

// From now on SIGTERM and SIGINT first remove the noted files; a signal the
// process ignores stays ignored. Installing it again changes nothing.
void RemoveNotedFilesOnTermination();

}  // namespace platform
