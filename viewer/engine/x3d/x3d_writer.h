// The writer every file item writes itself through, in the classic or the
// XML encoding: TAB indentation, CR LF line ends, and the file version that
// chooses the names of fields and events.
#pragma once

#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include <cstdint>
#include <string>

enum class TX3DEncoding : std::uint8_t { xeClassic, xeXml };

class TX3DWriter {
public:
    // The stream is not owned.
    TX3DWriter(TStream& stream, const TX3DVersionNumber& version, TX3DEncoding encoding)
        : m_encoding(encoding), m_stream(&stream), m_version(version)
    {
    }
    virtual ~TX3DWriter() = default;
    TX3DWriter(const TX3DWriter&) = delete;
    TX3DWriter& operator=(const TX3DWriter&) = delete;

    TX3DEncoding Encoding() const { return m_encoding; }
    TStream& Stream() const { return *m_stream; }
    const TX3DVersionNumber& Version() const { return m_version; }
    // One TAB per level.
    const std::string& Indent() const { return m_indent; }

    void IncIndent() { m_indent += '\t'; }
    void DecIndent()
    {
        if (!m_indent.empty())
            m_indent.pop_back();
    }

    void Write(const std::string& s) { WriteStr(*m_stream, s); }
    void Writeln(const std::string& s)
    {
        Write(s);
        Writeln();
    }
    void Writeln() { Write("\r\n"); }
    // The indentation (unless DiscardNextIndent was called), then the text.
    void WriteIndent(const std::string& s);
    void WritelnIndent(const std::string& s)
    {
        WriteIndent(s);
        Writeln();
    }
    // The next WriteIndent writes no indentation: the text continues a line.
    void DiscardNextIndent() { m_discardNextIndent = true; }

private:
    std::string m_indent;
    bool m_discardNextIndent = false;
    TX3DEncoding m_encoding;
    TStream* m_stream;
    TX3DVersionNumber m_version;
};
