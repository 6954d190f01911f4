// The engine's log of category lines and its warning hook. The log is off
// unless something turns it on; warnings go through OnWarning, which the
// viewer points at its console window.
#pragma once

#include "viewer/engine/base/streams.h"

#include <initializer_list>
#include <string>

// The log switch (off at start).
bool Log();
// Turns the log on or off; on needs a stream (not owned), which stays the
// LogStream while the log is on.
void SetLog(bool on, TStream* stream = nullptr);
TStream* LogStream();

// All are no-ops while the log is off.
// category, ": " and the message, nothing appended.
void WriteLog(const std::string& category, const std::string& message);
// One log line: WriteLog of the message and CR LF.
void WritelnLog(const std::string& category, const std::string& message);
void WritelnLogFormat(const std::string& category, std::string_view format, std::initializer_list<TFormatArg> args);
// "-------------------- <category> begin", CR LF, the message (which ends
// with its own line break), "-------------------- <category> end", CR LF.
void WriteLogMultiline(const std::string& category, const std::string& message);
void WritelnLogMultiline(const std::string& category, const std::string& message);

// Warning kinds.
inline constexpr int wtMinor = 0;
inline constexpr int wtMajor = 1;

// (kind, category, message) of a recoverable problem.
using TWarningProc = void (*)(int kind, const std::string& category, const std::string& message);

// The initial handler: the log line "Warning: <category>: <message>" when
// the log is on, else nothing.
void WarningToLog(int kind, const std::string& category, const std::string& message);

// "<category>: <message>" as one line: a message of several lines (a shader
// compiler's log) has each line break, with the blanks around it, turned
// into one space, so that every warning shown or printed is one line.
std::string WarningLine(const std::string& category, const std::string& message);

// Calls the installed handler.
void OnWarning(int kind, const std::string& category, const std::string& message);
// Installs a handler (null puts WarningToLog back); returns the previous one.
TWarningProc SetOnWarning(TWarningProc handler);
// A major warning about the VRML/X3D content being read or shown.
inline void VrmlX3DWarning(const std::string& message)
{
    OnWarning(wtMajor, "VRML/X3D", message);
}
