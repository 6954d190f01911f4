// Reading and writing through plain file descriptors, resuming what a signal or a
// partial transfer cut short.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Writes all size bytes; false on the first error.
[[nodiscard]] bool WriteAll(int fd, const char* data, std::size_t size);

// One read(2), repeated while a signal interrupts it: bytes read, 0 at the end of the
// file, -1 on an error (errno as the system set it).
ssize_t ReadResumingInterrupts(int fd, void* buffer, std::size_t size);

// Opens the path for reading (closed on exec) when it is a regular file, and gives its
// status; -1 otherwise. A pipe, device or folder is never opened, so the call never
// waits for a writer.
int OpenRegularFileForReading(const std::string& path, struct stat& info);

}  // namespace platform
