#include "foundation/log_file.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/utsname.h>

#include "foundation/app_helper.h"
#include "foundation/c_locale.h"

namespace {

struct SProgramVersion {
    bool known = false;
    unsigned parts[4] = {0, 0, 0, 0};
};

// Declared before the owner object below, so that it outlives it at program end.
std::mutex g_logLock;
std::FILE* g_stream = nullptr;
SProgramVersion g_version;

CPlLogFile g_logFile;

// The values of one message, passed on by reference (a va_list itself may be an array).
struct SArgs {
    va_list list;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One printf directive formatted alone in the "C" conventions; nothing on a failure.
template <typename T> void AppendDirective(std::string& out, const std::string& spec, T value)
{
    char buffer[256];
    int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (length < 0)
        return;
    if (length < static_cast<int>(sizeof buffer)) {
        out.append(buffer, static_cast<size_t>(length));
        return;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = std::snprintf(text.data(), text.size(), spec.c_str(), value);
    if (length >= 0)
        out.append(text.data(), static_cast<size_t>(length));
}

// Reads a width or precision: digits, or "*" taking an int value. False when there is
// none.
bool ReadCount(const char*& p, const char* end, SArgs& args, long long& value)
{
    if (p < end && *p == '*') {
        ++p;
        value = va_arg(args.list, int);
        return true;
    }
    if (p >= end || !IsDigit(*p))
        return false;
    value = 0;
    while (p < end && IsDigit(*p)) {
        if (value <= INT_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return true;
}

// A clean printf conversion from the characters between '%' and the letter: flags,
// width and precision as printf reads them. Other characters among them are dropped,
// so the directive never asks printf for a value it is not given.
std::string MakeSpec(const char* begin, const char* end, char letter, SArgs& args)
{
    std::string kept;
    for (const char* c = begin; c < end; ++c) {
        if (IsDigit(*c) || *c == '-' || *c == '+' || *c == ' ' || *c == '#' || *c == '.' || *c == '*')
            kept += *c;
    }
    const char* p = kept.data();
    const char* stop = p + kept.size();
    std::string spec = "%";
    while (p < stop && (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'))
        spec += *p++;
    long long width = 0;
    if (ReadCount(p, stop, args, width)) {
        if (width < 0) {
            spec += '-';  // a negative "*" width means left alignment
            width = -width;
        }
        spec += std::to_string(width > INT_MAX ? INT_MAX : width);
    }
    if (p < stop && *p == '.') {
        ++p;
        long long precision = 0;
        if (!ReadCount(p, stop, args, precision))
            precision = 0;  // "." alone is precision 0
        if (precision >= 0)  // a negative "*" precision is taken as none
            spec += "." + std::to_string(precision > INT_MAX ? INT_MAX : precision);
    }
    spec += letter;
    return spec;
}

std::string FormatMessage(const char* format, SArgs& args)
{
    CPlCLocaleScope cLocale;
    std::string out;
    const char* p = format;
    while (*p != 0) {
        if (*p != '%') {
            const char* run = p;
            while (*p != 0 && *p != '%')
                ++p;
            out.append(run, static_cast<size_t>(p - run));
            continue;
        }
        const char* begin = ++p;
        while (*p != 0 && *p != '%' && !IsLetter(*p))
            ++p;
        if (*p == 0)
            break;  // the format ends inside a conversion: nothing is written for it
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        const char* end = p;
        const char letter = *p++;
        switch (letter) {
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G': {
            std::string spec = MakeSpec(begin, end, letter, args);
            AppendDirective(out, spec, va_arg(args.list, double));
            break;
        }
        case 'd':
        case 'i': {
            std::string spec = MakeSpec(begin, end, letter, args);
            AppendDirective(out, spec, va_arg(args.list, int));
            break;
        }
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            std::string spec = MakeSpec(begin, end, letter, args);
            AppendDirective(out, spec, va_arg(args.list, unsigned));
            break;
        }
        case 'p': {
            std::string spec = MakeSpec(begin, end, letter, args);
            AppendDirective(out, spec, va_arg(args.list, void*));
            break;
        }
        case 's': {
            std::string spec = MakeSpec(begin, end, letter, args);
            const char* text = va_arg(args.list, const char*);
            AppendDirective(out, spec, text != nullptr ? text : "(null)");
            break;
        }
        case 'c': {
            std::string spec = MakeSpec(begin, end, letter, args);
            AppendDirective(out, spec, va_arg(args.list, int));
            break;
        }
        case 'n': out += std::to_string(out.size()); break;
        default:
            // Length modifiers and unknown letters drop the conversion; writing goes on
            // after the letter.
            break;
        }
    }
    return out;
}

}  // namespace

CPlLogFile::~CPlLogFile()
{
    CloseLogFile();
}

void OpenLogFile(const CPlStringW& path)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_stream != nullptr)
        return;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    // The old log is kept where it can be; without it the new one starts all the same.
    if (helper->FileExists(path))
        static_cast<void>(helper->CopyFile(path, path.ExtractFolder() + kPlOldLogFileName));
    g_stream = helper->OpenFile(path, true);
}

void CloseLogFile()
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_stream != nullptr) {
        std::fclose(g_stream);
        g_stream = nullptr;
    }
}

bool IsLogOn()
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return g_stream != nullptr;
}

int LogVPrintf(const char* format, va_list args)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_stream == nullptr || format == nullptr)
        return 0;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    int stampLength = std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d | ", local.tm_year + 1900,
                                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    SArgs values;
    va_copy(values.list, args);
    std::string message = FormatMessage(format, values);
    va_end(values.list);
    if (stampLength > 0)
        std::fwrite(stamp, 1, static_cast<size_t>(stampLength), g_stream);
    std::fwrite(message.data(), 1, message.size(), g_stream);
    // Every line is flushed, so that it survives a crash that follows.
    std::fflush(g_stream);
    return static_cast<int>(message.size());
}

int LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = LogVPrintf(format, args);
    va_end(args);
    return written;
}

void SetProgramFileVersion(unsigned major, unsigned minor, unsigned release, unsigned build)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_version.known = true;
    g_version.parts[0] = major;
    g_version.parts[1] = minor;
    g_version.parts[2] = release;
    g_version.parts[3] = build;
}

bool GetProgramFileVersion(unsigned (&parts)[4])
{
    std::lock_guard<std::mutex> guard(g_logLock);
    for (int i = 0; i < 4; ++i)
        parts[i] = g_version.parts[i];
    return g_version.known;
}

void LogProgramVersion()
{
    SProgramVersion version;
    {
        std::lock_guard<std::mutex> guard(g_logLock);
        version = g_version;
    }
    if (version.known)
        LogPrintf("Mirvale %u.%u.%u.%u\n", version.parts[0], version.parts[1], version.parts[2], version.parts[3]);
}

void LogWindowsVersion()
{
    struct utsname system { };
    if (::uname(&system) != 0)
        return;
    LogPrintf("Running on %s %s\n", system.sysname, system.release);
}
