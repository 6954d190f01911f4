#pragma once
// The optional trace log for support ("mverrlog.txt" in the user data folder, opened
// only with the "-log" switch). Every module writes through LogPrintf, which does
// nothing while the log is off, so callers never ask whether logging is on. Each call
// writes the local time as "%d-%02d-%02d %02d:%02d:%02d | " and then the message;
// messages carry their own "\n", which the text stream writes as CR LF.
//
// The log is shared by the user-interface thread and the download worker: every
// operation here holds one lock, so the pieces of two messages never mix.
// Text that comes from the user or from files goes in as a "%s" value, never as the
// format.

#include <cstdarg>

#include "foundation/string_w.h"

// The log's file name and the one older generation kept beside it.
constexpr const char16_t* kPlLogFileName = u"mverrlog.txt";
constexpr const char16_t* kPlOldLogFileName = u"mverrlog.old.txt";

// Opens the log at the full path; an existing file there is first copied to
// "mverrlog.old.txt" in the same folder. Nothing happens when the log is already on;
// when the file cannot be created, logging stays off.
void OpenLogFile(const CPlStringW& path);
void CloseLogFile();
bool IsLogOn();

// Writes one time-stamped message. The format is walked by the log's own rules: the
// letters e f g E G take a double; d i o u x X an int, p a pointer, s a narrow text
// (a null pointer writes "(null)"); c a character; n writes the count of characters
// written so far for this message; "%%" writes "%". Any other letter ends the
// conversion without taking a value (so "%ld" writes "d"), and a format ending inside a
// conversion writes nothing for it. Flags, width and precision follow printf ("*" takes
// an int value). Returns the number of characters written after the time stamp, 0 while
// logging is off.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogVPrintf(const char* format, va_list args);

// The program's version as the executable carries it; the main program sets it once at
// start-up. Until then the program has no version information and LogProgramVersion
// writes nothing.
void SetProgramFileVersion(unsigned major, unsigned minor, unsigned release, unsigned build);
// The four parts of the version set, false while none is.
bool GetProgramFileVersion(unsigned (&parts)[4]);
// "Mirvale %u.%u.%u.%u\n" with the version parts, while logging is on.
void LogProgramVersion();
// "Running on %s %s\n" with the system's name and release (from uname), while logging
// is on.
void LogWindowsVersion();

// The process-wide owner of the log stream: closes an open log when the program ends.
class CPlLogFile {
public:
    CPlLogFile() = default;
    ~CPlLogFile();
    CPlLogFile(const CPlLogFile&) = delete;
    CPlLogFile& operator=(const CPlLogFile&) = delete;
};
