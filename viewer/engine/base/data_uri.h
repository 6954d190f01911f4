// "data:" URLs (RFC 2397): the header is parsed when the URL is set, and the
// payload, Base64-decoded when the header says so, is given as a stream.
#pragma once

#include "viewer/engine/base/streams.h"

#include <memory>
#include <string>
#include <string_view>

class TDataURI {
public:
    TDataURI() = default;
    ~TDataURI();
    TDataURI(const TDataURI&) = delete;
    TDataURI& operator=(const TDataURI&) = delete;

    // Whether the URL's protocol is "data".
    static bool IsDataURI(std::string_view url);

    // Parses the header; problems go to the warning hook (category "Data
    // URI") and leave the object not valid.
    // Any payload stream made before is freed.
    void SetURI(const std::string& uri);
    const std::string& URI() const { return m_uri; }

    const std::string& MimeType() const { return m_mimeType; }
    bool Base64() const { return m_base64; }
    // Recorded as the header gives it; no conversion is made.
    const std::string& Charset() const { return m_charset; }
    bool Valid() const { return m_valid; }
    // The URL up to, not including, the comma that ends the header.
    const std::string& URIPrefix() const { return m_uriPrefix; }

    // The payload stream must be a plain memory stream (Base64 payloads are
    // then decoded at once).
    bool ForceMemoryStream() const { return m_forceMemoryStream; }
    void SetForceMemoryStream(bool value) { m_forceMemoryStream = value; }

    // The payload, made on first use and owned by this object; null when
    // the URL is not valid.
    TStream* Stream();
    // The payload stream, which the caller then owns.
    std::unique_ptr<TStream> ExtractStream();

private:
    std::size_t m_dataStart = 0;  // 1-based position of the first payload byte
    std::unique_ptr<TStream> m_stream;
    std::string m_uri;
    std::string m_mimeType = "text/plain";
    bool m_base64 = false;
    std::string m_charset = "US-ASCII";
    bool m_valid = false;
    std::string m_uriPrefix;
    bool m_forceMemoryStream = false;
};

// Reads Base64 text from its source and gives the decoded bytes. Every
// character outside the Base64 alphabet (line breaks, spaces) is skipped;
// "=" ends the data. Seeking decodes again from the source's start.
class TBase64DecodingStream : public TOwnerStream {
public:
    TBase64DecodingStream(TStream* source, bool ownsSource);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override;

    const char* ClassName() const override { return "TBase64DecodingStream"; }

private:
    // Refills m_decoded from the source; false at the end of the data.
    bool DecodeMore();

    std::int64_t m_sourceStart;
    std::int64_t m_position = 0;
    bool m_ended = false;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::vector<std::uint8_t> m_decoded;
    std::size_t m_decodedPos = 0;
};
