// C standard I/O streams on files, with an optional text mode that writes
// every LF as CR LF and reads every CR LF as LF (the line ends of the
// program's text files on every platform).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opens the file for reading, or for writing (created, or emptied when it
// exists). Null when it cannot be opened; for reading also when it is no
// regular file (a pipe, device or folder is not opened, so nothing waits on
// it). The caller closes it with fclose.
// In text mode seeking works on file positions: fseek to the start or the
// end and ftell there give byte offsets of the file; ftell elsewhere in a
// translated stream is not exact.
std::FILE* OpenFileStream(const std::string& path, bool write, bool text);

}  // namespace platform
