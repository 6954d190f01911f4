#include "viewer/engine/base/text_reader.h"

#include "viewer/engine/base/download.h"

#include <memory>

TTextReaderWriter::~TTextReaderWriter()
{
    if (m_ownsStream)
        delete m_stream;
}

TTextReader::TTextReader(const std::string& url) : TTextReaderWriter(nullptr, true)
{
    m_stream = Download(url).release();
}

bool TTextReader::ReadMore()
{
    char buffer[100];
    std::int64_t n = m_stream->Read(buffer, sizeof buffer);
    if (n <= 0)
        return false;
    m_readAhead.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::string TTextReader::Readln()
{
    std::size_t i = 0;
    for (;;) {
        while (i < m_readAhead.size() && m_readAhead[i] != '\r' && m_readAhead[i] != '\n')
            ++i;
        if (i < m_readAhead.size())
            break;
        if (!ReadMore()) {
            std::string line;
            line.swap(m_readAhead);
            return line;
        }
    }
    std::size_t endLength = 1;
    if (i + 1 >= m_readAhead.size())
        (void)ReadMore();  // only a peek for a CR LF pair: at the end the line end is one byte
    if (i + 1 < m_readAhead.size() && (m_readAhead[i + 1] == '\r' || m_readAhead[i + 1] == '\n'))
        endLength = 2;
    std::string line = m_readAhead.substr(0, i);
    m_readAhead.erase(0, i + endLength);
    return line;
}

bool TTextReader::Eof()
{
    return m_readAhead.empty() && !ReadMore();
}

TTextReader* StdInReader()
{
    static std::unique_ptr<TTextReader> reader =
        StdInStream() ? std::make_unique<TTextReader>(StdInStream(), false) : nullptr;
    return reader.get();
}
