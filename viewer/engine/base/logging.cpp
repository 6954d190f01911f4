#include "viewer/engine/base/logging.h"

#include "viewer/engine/base/deferred_warnings.h"

namespace {

bool g_log = false;
TStream* g_logStream = nullptr;
TWarningProc g_onWarning = WarningToLog;
// The innermost deferring scope of this thread, or null.
thread_local TDeferredWarnings* t_deferred = nullptr;

}  // namespace

bool Log()
{
    return g_log;
}

void SetLog(bool on, TStream* stream)
{
    Check(!on || stream != nullptr, "SetLog: the log needs a stream");
    g_log = on;
    g_logStream = on ? stream : nullptr;
}

TStream* LogStream()
{
    return g_logStream;
}

void WriteLog(const std::string& category, const std::string& message)
{
    if (!g_log)
        return;
    WriteStr(*g_logStream, category + ": " + message);
}

void WritelnLog(const std::string& category, const std::string& message)
{
    WriteLog(category, message + "\r\n");
}

void WritelnLogFormat(const std::string& category, std::string_view format, std::initializer_list<TFormatArg> args)
{
    if (!g_log)
        return;
    WritelnLog(category, Format(format, args));
}

void WriteLogMultiline(const std::string& category, const std::string& message)
{
    if (!g_log)
        return;
    const std::string rule = "-------------------- ";
    WriteStr(*g_logStream, rule + category + " begin\r\n" + message + rule + category + " end\r\n");
}

void WritelnLogMultiline(const std::string& category, const std::string& message)
{
    WriteLogMultiline(category, message + "\r\n");
}

void WarningToLog(int, const std::string& category, const std::string& message)
{
    if (g_log)
        WritelnLog("Warning: " + category, message);
}

std::string WarningLine(const std::string& category, const std::string& message)
{
    std::string line = category + ": ";
    bool pendingBreak = false;
    for (const char c : message) {
        if (c == '\r' || c == '\n') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (c == ' ' || c == '\t')
                continue;
            line += ' ';
            pendingBreak = false;
        }
        line += c;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

void OnWarning(int kind, const std::string& category, const std::string& message)
{
    if (t_deferred)
        t_deferred->Add(kind, category, message);
    else
        g_onWarning(kind, category, message);
}

TWarningProc SetOnWarning(TWarningProc handler)
{
    TWarningProc previous = g_onWarning;
    g_onWarning = handler ? handler : WarningToLog;
    return previous;
}

TDeferredWarnings::TScope::TScope(TDeferredWarnings& warnings) : m_outer(t_deferred)
{
    t_deferred = &warnings;
}

TDeferredWarnings::TScope::~TScope()
{
    t_deferred = m_outer;
}

void TDeferredWarnings::Add(int kind, const std::string& category, const std::string& message)
{
    m_warnings.push_back({kind, category, message});
}

void TDeferredWarnings::Deliver()
{
    std::vector<TWarning> warnings = std::move(m_warnings);
    m_warnings.clear();
    for (const TWarning& warning : warnings)
        OnWarning(warning.Kind, warning.Category, warning.Message);
}
