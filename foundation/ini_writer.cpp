#include "foundation/ini_writer.h"

#include <charconv>
#include <cstring>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/number_text.h"

namespace {

constexpr char kFileStart[] = "\xEF\xBB\xBF\r\n";
constexpr char kClipboardHeader[] = "[Mirvale Clipboard]\r\n\r\n";
// Lines are gathered and written in pieces of this size.
constexpr size_t kWritePiece = 1 << 16;

// A line break inside a value would end the line early and let the rest of the text be
// read as keys or sections of its own.
void AppendOneLine(CPlStringA& line, const char* text, size_t length)
{
    const size_t start = line.size();
    line.append(text, length);
    char* bytes = line.data() + start;
    char* end = bytes + length;
    for (char* at = bytes; (at = const_cast<char*>(FindIniLineEnd(at, static_cast<size_t>(end - at)))) != nullptr;)
        *at++ = ' ';
}

// The text in UTF-8: plain ASCII narrowed directly, anything else through the converter
// (which ends the text at its first NUL, as the ASCII path does).
void ToUtf8(const CPlStringW& value, CPlStringA& out)
{
    out.resize(value.size());
    bool plain = true;
    for (size_t i = 0; i < value.size(); ++i) {
        plain &= value[i] < 0x80 && value[i] != 0;
        out[i] = static_cast<char>(value[i]);
    }
    if (plain)
        return;
    out = WideToUtf8(value);
    if (out.IsEmpty())
        out = WideToAnsi(value);
}

}  // namespace

CPlIniWriter::CPlIniWriter(const CPlStringW& path) : m_path(path), m_folder(path.ExtractFolder())
{
    if (!m_file.Open(path)) {
        m_failed = true;
        return;
    }
    Put(kFileStart, sizeof kFileStart - 1);
}

CPlIniWriter::CPlIniWriter() = default;

CPlIniWriter::~CPlIniWriter()
{
    // Derived writers have finished their own part in their destructors; this one only
    // commits its text file.
    if (m_file.IsOpen() && !m_closed)
        CPlIniWriter::Close();
}

bool CPlIniWriter::IsOpen() const
{
    return m_file.IsOpen();
}

bool CPlIniWriter::Close()
{
    if (m_closed)
        return !m_failed;
    m_closed = true;
    if (!m_file.IsOpen())
        return false;
    Flush();
    if (!m_file.Commit())
        m_failed = true;
    return !m_failed;
}

void CPlIniWriter::Put(const char* bytes, size_t count)
{
    if (!m_file.IsOpen())
        return;
    m_pending.append(bytes, count);
    if (m_pending.size() >= kWritePiece)
        Flush();
}

void CPlIniWriter::Flush()
{
    if (!m_pending.empty() && !m_file.Write(m_pending.data(), m_pending.size()))
        m_failed = true;
    m_pending.clear();
}

void CPlIniWriter::WriteSection(const CPlStringA& name)
{
    m_line.clear();
    if (!m_currentSection.IsEmpty())
        m_line += "\r\n";
    m_line += '[';
    AppendOneLine(m_line, name.data(), name.size());
    m_line += "]\r\n";
    m_currentSection = name;
    Put(m_line.data(), m_line.size());
}

void CPlIniWriter::PutLine(const char* key, const char* value, size_t length)
{
    m_line.clear();
    AppendOneLine(m_line, key, std::strlen(key));
    m_line += '=';
    AppendOneLine(m_line, value, length);
    m_line += "\r\n";
    Put(m_line.data(), m_line.size());
}

void CPlIniWriter::WriteInt(const char* key, int value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    PutLine(key, digits, static_cast<size_t>(result.ptr - digits));
}

void CPlIniWriter::WriteString(const char* key, const CPlStringW& value)
{
    ToUtf8(value, m_value);
    PutLine(key, m_value.data(), m_value.size());
}

void CPlIniWriter::WriteDouble(const char* key, double value)
{
    const CPlStringA text = FormatDoubleA(value);
    PutLine(key, text.data(), text.size());
}

void CPlIniWriter::WriteBool(const char* key, bool value)
{
    WriteInt(key, value ? 1 : 0);
}

CPlStringW CPlIniWriter::MapFileName(CPlStringW& path)
{
    CPlStringW stored;
    if (m_mapper != nullptr && m_mapper->MapFileNameForStore(stored, path, m_folder))
        return stored;
    return MakeStoredPath(path, m_folder);
}

CPlStringWriter::CPlStringWriter() : m_text(kClipboardHeader) { }

void CPlStringWriter::Put(const char* bytes, size_t count)
{
    m_text.append(bytes, count);
}
