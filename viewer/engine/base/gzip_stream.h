// A gzip (RFC 1952) stream over another stream: decompresses on reading,
// compresses on writing. zlib does the raw deflate and inflate; the member
// header and trailer are handled here. A source that does not start with the
// gzip signature is read through unchanged.
#pragma once

#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <memory>
#include <string>

ZIDARI_EXCEPTION_CLASS(EZlibError, EStreamError);

// The most bytes one reading stream decompresses before it fails, so that a
// small file cannot expand into all of memory. Applies to streams made after
// a change.
extern std::int64_t GzipOutputLimit;

class TGZFileStream : public TOwnerStream {
public:
    // Takes ownership of the source at once: when opening fails (Exception
    // "Error when opening gz stream") the source is freed with the stream.
    TGZFileStream(TStream* source, bool writing);
    // In writing mode finishes the member (the trailer holds the CRC-32 and
    // the length) before the source is freed.
    ~TGZFileStream() override;

    // Reading mode only; a damaged stream throws EZlibError
    // "Gzip decompression error: ...".
    std::int64_t Read(void* buffer, std::int64_t count) override;
    // Writing mode only.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // Positions in the uncompressed data. Backwards while reading
    // decompresses again from the start; forwards while writing adds zero
    // bytes. From the end, backwards while writing or after an error:
    // EZlibError "Compression stream seek error".
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    bool Writing() const { return m_writing; }
    // The limit of this stream (GzipOutputLimit when it was made).
    std::int64_t OutputLimit() const { return m_outputLimit; }
    void SetOutputLimit(std::int64_t limit) { m_outputLimit = limit; }

    const char* ClassName() const override { return "TGZFileStream"; }

private:
    struct TState;

    void OpenForReading();
    void OpenForWriting();
    // Reads a member header at the current input; at the start of the
    // stream a missing signature makes the stream transparent.
    void CheckHeader(bool atStart);
    int GetByte();
    std::uint32_t GetLong();
    std::int64_t ReadGz(std::uint8_t* buffer, std::int64_t count);
    std::int64_t WriteGz(const std::uint8_t* buffer, std::int64_t count);
    std::int64_t SeekGz(std::int64_t offset, int origin);
    bool Rewind();
    int FinishWriting();
    void Close();
    std::string ErrorText() const;

    bool m_writing;
    std::int64_t m_outputLimit;
    std::unique_ptr<TState> m_state;
};
