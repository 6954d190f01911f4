#include "viewer/engine/base/data_uri.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"

#include <algorithm>
#include <cstring>

namespace {

void DataURIWarning(const std::string& message)
{
    OnWarning(wtMinor, "Data URI", message);
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

}  // namespace

TDataURI::~TDataURI() = default;

bool TDataURI::IsDataURI(std::string_view url)
{
    return URIProtocolIs(url, "data");
}

void TDataURI::SetURI(const std::string& uri)
{
    m_uri = uri;
    m_stream.reset();
    m_valid = false;
    m_mimeType = "text/plain";
    m_base64 = false;
    m_charset = "US-ASCII";
    m_uriPrefix.clear();
    m_dataStart = 0;

    int colon = 0;
    if (!URIProtocolIs(uri, "data", colon)) {
        DataURIWarning("Not a data URI scheme");
        return;
    }

    auto endsPart = [](char c) { return c == ';' || c == ',' || c == ' '; };
    std::string mimeType;
    bool base64 = false;
    std::string charset = "US-ASCII";
    // 0-based index of the byte after the colon.
    std::size_t i = static_cast<std::size_t>(colon);
    std::size_t begin = i;
    while (i < uri.size() && !endsPart(uri[i]))
        ++i;
    if (i > begin)
        mimeType = uri.substr(begin, i - begin);

    for (;;) {
        if (i >= uri.size()) {
            DataURIWarning("Unexpected end (expected \",\")");
            return;
        }
        if (uri[i] == ';') {
            begin = ++i;
            while (i < uri.size() && !endsPart(uri[i]))
                ++i;
            std::string part = uri.substr(begin, i - begin);
            if (part == "base64")
                base64 = true;
            else if (StartsWithIgnoringCase(part, "charset="))
                charset = part.substr(8);
            else
                DataURIWarning("Invalid part \"" + part + "\" (expected \"base64\" or \"charset=...\")");
            continue;
        }
        if (uri[i] == ' ')
            DataURIWarning("Header terminated by space, which is invalid (you should terminate with a comma)");
        m_uriPrefix = uri.substr(0, i);
        m_dataStart = i + 2;
        if (!mimeType.empty())
            m_mimeType = mimeType;
        m_base64 = base64;
        m_charset = charset;
        m_valid = true;
        return;
    }
}

TStream* TDataURI::Stream()
{
    if (!m_valid)
        return nullptr;
    if (!m_stream) {
        // The payload byte for byte: no percent-decoding.
        std::unique_ptr<TMemoryStream> contents(MemoryStreamLoadFromString(m_uri.substr(m_dataStart - 1), true));
        if (!m_base64)
            m_stream = std::move(contents);
        else {
            auto decoder = std::make_unique<TBase64DecodingStream>(contents.release(), true);
            if (m_forceMemoryStream) {
                auto memory = std::make_unique<TMemoryStream>();
                ReadGrowingStream(*decoder, *memory, true);
                m_stream = std::move(memory);
            } else
                m_stream = std::move(decoder);
        }
    }
    return m_stream.get();
}

std::unique_ptr<TStream> TDataURI::ExtractStream()
{
    Stream();
    return std::move(m_stream);
}

namespace {

// The value of a Base64 character, -1 outside the alphabet.
int Base64Value(std::uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

constexpr std::size_t Base64ChunkSize = 4096;

}  // namespace

TBase64DecodingStream::TBase64DecodingStream(TStream* source, bool ownsSource)
    : TOwnerStream(source, ownsSource), m_sourceStart(source->Position())
{
}

bool TBase64DecodingStream::DecodeMore()
{
    m_decoded.clear();
    m_decodedPos = 0;
    std::uint8_t text[Base64ChunkSize];
    while (!m_ended && m_decoded.empty()) {
        std::int64_t n = m_source->Read(text, sizeof text);
        if (n <= 0) {
            m_ended = true;
            break;
        }
        for (std::int64_t i = 0; i < n; ++i) {
            if (text[i] == '=') {
                m_ended = true;
                break;
            }
            int value = Base64Value(text[i]);
            if (value < 0)
                continue;
            m_bits = ((m_bits << 6) | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
            m_bitCount += 6;
            if (m_bitCount >= 8) {
                m_bitCount -= 8;
                m_decoded.push_back(static_cast<std::uint8_t>(m_bits >> m_bitCount));
            }
        }
    }
    return !m_decoded.empty();
}

std::int64_t TBase64DecodingStream::Read(void* buffer, std::int64_t count)
{
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        if (m_decodedPos == m_decoded.size() && !DecodeMore())
            break;
        std::size_t n = std::min<std::size_t>(m_decoded.size() - m_decodedPos, static_cast<std::size_t>(count - done));
        std::memcpy(out + done, m_decoded.data() + m_decodedPos, n);
        m_decodedPos += n;
        done += static_cast<std::int64_t>(n);
    }
    m_position += done;
    return done;
}

std::int64_t TBase64DecodingStream::Write(const void*, std::int64_t)
{
    throw EStreamNotImplementedWrite("TBase64DecodingStream.Write not supported");
}

std::int64_t TBase64DecodingStream::GetSize()
{
    // Counts the alphabet characters of the whole text; the reading
    // position is kept.
    std::int64_t saved = m_source->Position();
    m_source->Seek(m_sourceStart, TSeekOrigin::soBeginning);
    std::int64_t characters = 0;
    std::uint8_t text[Base64ChunkSize];
    bool ended = false;
    while (!ended) {
        std::int64_t n = m_source->Read(text, sizeof text);
        if (n <= 0)
            break;
        for (std::int64_t i = 0; i < n && !ended; ++i) {
            if (text[i] == '=')
                ended = true;
            else if (Base64Value(text[i]) >= 0)
                ++characters;
        }
    }
    m_source->Seek(saved, TSeekOrigin::soBeginning);
    return characters * 6 / 8;
}

std::int64_t TBase64DecodingStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target += m_position;
    else if (origin == TSeekOrigin::soEnd)
        target += GetSize();
    if (target < 0)
        throw EStreamError("TBase64DecodingStream.Seek: negative position");
    if (target < m_position) {
        m_source->Seek(m_sourceStart, TSeekOrigin::soBeginning);
        m_position = 0;
        m_ended = false;
        m_bits = 0;
        m_bitCount = 0;
        m_decoded.clear();
        m_decodedPos = 0;
    }
    std::uint8_t skipped[Base64ChunkSize];
    while (m_position < target) {
        std::int64_t n = Read(skipped, std::min<std::int64_t>(target - m_position, sizeof skipped));
        if (n <= 0)
            break;
    }
    return m_position;
}
