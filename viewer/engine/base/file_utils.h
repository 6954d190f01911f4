// File and process helpers of the engine: deleting without failing,
// numbered and temporary file names, finding outside programs on the
// search path, opening documents with the user's program, and the
// process-wide command-line list.
#pragma once

#include "viewer/engine/base/string_utils.h"

#include <string>

// Deletes the file. When that fails: with warn, OnWarning (kind 0,
// category "File", "Cannot delete file "<name>"") and the caller goes on;
// without, Exception with that message.
void CheckDeleteFile(const std::string& fileName, bool warn = true);

// The first name made by Format(pattern, i) for i = 0, 1, 2 ... that names
// no existing file.
std::string FileNameAutoInc(const std::string& pattern);

// The full name of the program file on PATH (":"-separated), or "". Only
// absolute PATH entries are searched, and only executable regular files
// count: a program is never taken from the current folder, whatever
// includeCurrentDir says (kept for the callers' sake).
std::string PathFileSearch(const std::string& fileName, bool includeCurrentDir = true);

// A new, empty temporary file, made exclusively (mkstemp) in the process's
// private temporary folder (mkdtemp, mode 0700); its name is the
// application name, random characters and ".tmp". Exception when none can
// be made.
std::string GetTempFname();
// A prefix for a family of temporary files: GetTempFname, "_", a random
// number and "_". Exception "Failed to generate unique temporary file
// prefix ..." when some file already starts with it.
std::string GetTempFnamePrefix();
// The process's private temporary folder with its trailing "/"; made on
// first use, removed with the files left in it when the program ends.
std::string PrivateTempFolder();

// Opens an "http" or "https" URL, or an existing document (a local file
// name or "file" URL naming a regular file that is not executable and not a
// desktop entry), with the user's preferred program. Anything else, and an
// empty text, is refused with false: this never runs a program the text
// names. True when the opener could be started.
[[nodiscard]] bool OpenDocument(const std::string& pathOrUrl);

// The program's path followed by its command-line arguments.
class TParameters : public TZidariStringList {
public:
    // Replaces the list by the program's path and argv[1..argc-1].
    void Init(int argc, const char* const* argv);
};

// Filled from the process's own command line on first use; a program's
// entry may refill it with Init.
TParameters& Parameters();

class TZidariConfig;
// The process-wide configuration object, made on first use without a URL
// (nothing in this system reads or writes a configuration file).
TZidariConfig& Config();
