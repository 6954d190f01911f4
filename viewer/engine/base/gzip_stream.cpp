#include "viewer/engine/base/gzip_stream.h"

#include "viewer/engine/base/logging.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

std::int64_t GzipOutputLimit = std::int64_t(512) * 1024 * 1024;

namespace {

constexpr std::size_t BufferSize = 16384;
constexpr int FlagHeaderCrc = 0x02;
constexpr int FlagExtra = 0x04;
constexpr int FlagName = 0x08;
constexpr int FlagComment = 0x10;
constexpr int FlagReserved = 0xE0;
// zlib's counts are 32-bit; larger requests are served in pieces.
constexpr std::int64_t MaxChunk = std::int64_t(1) << 30;

bool Failed(int err)
{
    return err < 0;
}

}  // namespace

struct TGZFileStream::TState {
    ~TState()
    {
        if (ZlibReady)
            Writing ? deflateEnd(&Strm) : inflateEnd(&Strm);
    }

    z_stream Strm{};
    bool ZlibReady = false;
    bool Writing = false;
    int Err = Z_OK;
    bool Eof = false;
    std::vector<std::uint8_t> InBuf;
    std::vector<std::uint8_t> OutBuf;
    uLong Crc = 0;
    std::string Msg;
    bool Transparent = false;
    std::int64_t Start = 0;
    // Uncompressed bytes delivered (reading) or taken in (writing): the position.
    std::int64_t Out = 0;
    // Position where the current member's data began (for its length check).
    std::int64_t MemberStart = 0;
};

TGZFileStream::TGZFileStream(TStream* source, bool writing)
    : TOwnerStream(source, true), m_writing(writing), m_outputLimit(GzipOutputLimit),
      m_state(std::make_unique<TState>())
{
    // On an exception the base destructor frees the source.
    if (writing)
        OpenForWriting();
    else
        OpenForReading();
}

TGZFileStream::~TGZFileStream()
{
    // A destructor cannot throw: a member that could not be completed is
    // reported as a warning, so the damaged file does not go unnoticed.
    try {
        Close();
    } catch (const std::exception& e) {
        OnWarning(wtMajor, "Gzip", std::string("Gzip compression error: ") + e.what());
    }
}

void TGZFileStream::OpenForReading()
{
    TState& s = *m_state;
    s.Writing = false;
    if (inflateInit2(&s.Strm, -MAX_WBITS) != Z_OK)
        throw Exception("Error when opening gz stream");
    s.ZlibReady = true;
    s.InBuf.resize(BufferSize);
    s.Strm.next_in = s.InBuf.data();
    s.Strm.avail_in = 0;
    s.Crc = crc32(0L, Z_NULL, 0);
    CheckHeader(true);
    s.Start = m_source->Position() - static_cast<std::int64_t>(s.Strm.avail_in);
}

void TGZFileStream::OpenForWriting()
{
    TState& s = *m_state;
    s.Writing = true;
    if (deflateInit2(&s.Strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception("Error when opening gz stream");
    s.ZlibReady = true;
    s.OutBuf.resize(BufferSize);
    s.Strm.next_out = s.OutBuf.data();
    s.Strm.avail_out = BufferSize;
    s.Crc = crc32(0L, Z_NULL, 0);
    // Signature, deflate, no flags, time 0, extra flags 0, operating system 0.
    static const std::uint8_t header[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0};
    if (m_source->Write(header, sizeof header) != sizeof header)
        s.Err = Z_ERRNO;
    s.Start = 10;
}

int TGZFileStream::GetByte()
{
    TState& s = *m_state;
    if (s.Eof)
        return -1;
    if (s.Strm.avail_in == 0) {
        std::int64_t n = m_source->Read(s.InBuf.data(), BufferSize);
        if (n <= 0) {
            s.Eof = true;
            return -1;
        }
        s.Strm.avail_in = static_cast<uInt>(n);
        s.Strm.next_in = s.InBuf.data();
    }
    s.Strm.avail_in--;
    return *s.Strm.next_in++;
}

std::uint32_t TGZFileStream::GetLong()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        int c = GetByte();
        if (c < 0) {
            m_state->Err = Z_DATA_ERROR;
            m_state->Msg = "unexpected end of file";
            return 0;
        }
        value |= std::uint32_t(c) << (8 * i);
    }
    return value;
}

void TGZFileStream::CheckHeader(bool atStart)
{
    TState& s = *m_state;
    // Look at the first two bytes without consuming them, so that a source
    // without the signature can be handed out unchanged.
    if (s.Strm.avail_in < 2) {
        if (s.Strm.avail_in == 1)
            s.InBuf[0] = *s.Strm.next_in;
        s.Strm.next_in = s.InBuf.data();
        while (s.Strm.avail_in < 2 && !s.Eof) {
            std::int64_t n = m_source->Read(s.InBuf.data() + s.Strm.avail_in, BufferSize - s.Strm.avail_in);
            if (n <= 0)
                s.Eof = true;
            else
                s.Strm.avail_in += static_cast<uInt>(n);
        }
    }
    if (s.Strm.avail_in < 2 || s.Strm.next_in[0] != 0x1F || s.Strm.next_in[1] != 0x8B) {
        if (atStart) {
            s.Transparent = s.Strm.avail_in != 0;
            s.Err = s.Strm.avail_in != 0 ? Z_OK : Z_STREAM_END;
        } else {
            // Bytes after the last member that start no other member are
            // not data of this file.
            s.Err = Z_STREAM_END;
        }
        return;
    }
    s.Strm.next_in += 2;
    s.Strm.avail_in -= 2;

    int method = GetByte();
    int flags = GetByte();
    if (method != Z_DEFLATED || flags < 0 || (flags & FlagReserved) != 0) {
        s.Err = Z_DATA_ERROR;
        return;
    }
    for (int i = 0; i < 6; ++i)
        GetByte();  // time, extra flags, operating system
    if (flags & FlagExtra) {
        int low = GetByte();
        int high = GetByte();
        int length = (low < 0 || high < 0) ? 0 : low | (high << 8);
        while (length-- > 0 && GetByte() >= 0) { }
    }
    if (flags & FlagName) {
        int c;
        while ((c = GetByte()) > 0) { }
    }
    if (flags & FlagComment) {
        int c;
        while ((c = GetByte()) > 0) { }
    }
    if (flags & FlagHeaderCrc) {
        GetByte();
        GetByte();
    }
    s.Err = s.Eof ? Z_DATA_ERROR : Z_OK;
}

std::int64_t TGZFileStream::ReadGz(std::uint8_t* buffer, std::int64_t count)
{
    TState& s = *m_state;
    if (m_writing)
        return Z_STREAM_ERROR;
    if (Failed(s.Err))
        return -1;
    if (s.Err == Z_STREAM_END || count <= 0)
        return 0;

    if (s.Transparent) {
        std::int64_t n = std::min<std::int64_t>(count, s.Strm.avail_in);
        if (n > 0) {
            std::memcpy(buffer, s.Strm.next_in, static_cast<std::size_t>(n));
            s.Strm.next_in += n;
            s.Strm.avail_in -= static_cast<uInt>(n);
        }
        if (n < count)
            n += m_source->Read(buffer + n, count - n);
        s.Out += n;
        return n;
    }

    std::uint8_t* out = buffer;
    std::int64_t remaining = count;
    while (remaining > 0) {
        if (s.Strm.avail_in == 0 && !s.Eof) {
            std::int64_t n = m_source->Read(s.InBuf.data(), BufferSize);
            if (n <= 0)
                s.Eof = true;
            else {
                s.Strm.avail_in = static_cast<uInt>(n);
                s.Strm.next_in = s.InBuf.data();
            }
        }
        // One byte more than the limit allows tells whether it is exceeded.
        std::int64_t chunk = std::min({remaining, MaxChunk, m_outputLimit - s.Out + 1});
        s.Strm.next_out = out;
        s.Strm.avail_out = static_cast<uInt>(chunk);
        int r = inflate(&s.Strm, Z_NO_FLUSH);
        std::int64_t produced = chunk - s.Strm.avail_out;
        s.Crc = crc32(s.Crc, out, static_cast<uInt>(produced));
        out += produced;
        remaining -= produced;
        s.Out += produced;
        if (s.Out > m_outputLimit) {
            s.Err = Z_DATA_ERROR;
            s.Msg = "decompressed data exceed the limit of " + std::to_string(m_outputLimit) + " bytes";
            return -1;
        }
        if (r == Z_STREAM_END) {
            std::uint32_t crc = GetLong();
            std::uint32_t length = GetLong();
            if (Failed(s.Err))
                break;
            if (crc != static_cast<std::uint32_t>(s.Crc)
                || length != static_cast<std::uint32_t>(s.Out - s.MemberStart)) {
                s.Err = Z_DATA_ERROR;
                s.Msg.clear();
                break;
            }
            CheckHeader(false);
            if (s.Err != Z_OK)
                break;
            inflateReset(&s.Strm);
            s.Crc = crc32(0L, Z_NULL, 0);
            s.MemberStart = s.Out;
            continue;
        }
        if (r == Z_BUF_ERROR) {
            if (s.Eof && s.Strm.avail_in == 0) {
                // The compressed data end before their last block.
                s.Err = Z_DATA_ERROR;
                s.Msg = "unexpected end of file";
                break;
            }
            if (produced == 0) {
                s.Err = Z_DATA_ERROR;
                s.Msg.clear();
                break;
            }
        } else if (r != Z_OK) {
            s.Err = r == Z_NEED_DICT ? Z_DATA_ERROR : r;
            s.Msg = s.Strm.msg ? s.Strm.msg : "";
            break;
        }
    }
    std::int64_t n = count - remaining;
    if (n == 0 && Failed(s.Err))
        return -1;
    return n;
}

std::int64_t TGZFileStream::WriteGz(const std::uint8_t* buffer, std::int64_t count)
{
    TState& s = *m_state;
    if (!m_writing)
        return Z_STREAM_ERROR;
    if (Failed(s.Err))
        return -1;
    std::int64_t consumed = 0;
    while (consumed < count) {
        std::int64_t chunk = std::min(count - consumed, MaxChunk);
        s.Strm.next_in = const_cast<Bytef*>(buffer + consumed);
        s.Strm.avail_in = static_cast<uInt>(chunk);
        while (s.Strm.avail_in != 0) {
            if (s.Strm.avail_out == 0) {
                s.Strm.next_out = s.OutBuf.data();
                if (m_source->Write(s.OutBuf.data(), BufferSize) != static_cast<std::int64_t>(BufferSize)) {
                    s.Err = Z_ERRNO;
                    break;
                }
                s.Strm.avail_out = BufferSize;
            }
            int r = deflate(&s.Strm, Z_NO_FLUSH);
            if (r != Z_OK) {
                s.Err = r;
                s.Msg = s.Strm.msg ? s.Strm.msg : "";
                break;
            }
        }
        std::int64_t done = chunk - s.Strm.avail_in;
        s.Crc = crc32(s.Crc, buffer + consumed, static_cast<uInt>(done));
        consumed += done;
        s.Out += done;
        if (Failed(s.Err))
            break;
    }
    if (consumed == 0 && Failed(s.Err))
        return -1;
    return consumed;
}

int TGZFileStream::FinishWriting()
{
    TState& s = *m_state;
    s.Strm.avail_in = 0;
    bool done = false;
    for (;;) {
        uInt pending = static_cast<uInt>(BufferSize - s.Strm.avail_out);
        if (pending != 0) {
            if (m_source->Write(s.OutBuf.data(), pending) != pending) {
                s.Err = Z_ERRNO;
                return Z_ERRNO;
            }
            s.Strm.next_out = s.OutBuf.data();
            s.Strm.avail_out = BufferSize;
        }
        if (done)
            break;
        s.Err = deflate(&s.Strm, Z_FINISH);
        // Nothing pending and nothing to do is no error.
        if (pending == 0 && s.Err == Z_BUF_ERROR)
            s.Err = Z_OK;
        done = s.Strm.avail_out != 0 || s.Err == Z_STREAM_END;
        if (s.Err != Z_OK && s.Err != Z_STREAM_END)
            break;
    }
    return s.Err == Z_STREAM_END ? Z_OK : s.Err;
}

void TGZFileStream::Close()
{
    if (!m_state)
        return;
    if (m_writing && m_state->ZlibReady && !Failed(m_state->Err)) {
        if (FinishWriting() != Z_OK) {
            std::string text = ErrorText();
            m_state.reset();
            throw EZlibError(text);
        }
        std::uint8_t trailer[8];
        std::uint32_t crc = static_cast<std::uint32_t>(m_state->Crc);
        std::uint32_t length = static_cast<std::uint32_t>(m_state->Out);
        for (int i = 0; i < 4; ++i) {
            trailer[i] = static_cast<std::uint8_t>(crc >> (8 * i));
            trailer[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        }
        if (m_source->Write(trailer, sizeof trailer) != sizeof trailer) {
            m_state.reset();
            throw EWriteError("Stream write error");
        }
    }
    m_state.reset();
}

bool TGZFileStream::Rewind()
{
    TState& s = *m_state;
    s.Err = Z_OK;
    s.Eof = false;
    s.Strm.avail_in = 0;
    s.Strm.next_in = s.InBuf.data();
    s.Crc = crc32(0L, Z_NULL, 0);
    s.Out = 0;
    s.MemberStart = 0;
    if (!s.Transparent)
        inflateReset(&s.Strm);
    std::int64_t target = s.Transparent ? 0 : s.Start;
    return m_source->Seek(target, TSeekOrigin::soBeginning) == target;
}

std::int64_t TGZFileStream::SeekGz(std::int64_t offset, int origin)
{
    TState& s = *m_state;
    if (origin == 2 || s.Err == Z_ERRNO || s.Err == Z_DATA_ERROR)
        return -1;
    if (origin == 1 && offset == 0)
        return s.Out;
    std::vector<std::uint8_t> scratch(BufferSize);
    if (m_writing) {
        if (origin == 0)
            offset -= s.Out;
        if (offset < 0)
            return -1;
        while (offset > 0) {
            std::int64_t size = std::min<std::int64_t>(offset, BufferSize);
            std::int64_t n = WriteGz(scratch.data(), size);
            if (n <= 0)
                return -1;
            offset -= n;
        }
        return s.Out;
    }
    if (origin == 1)
        offset += s.Out;
    if (offset < 0)
        return -1;
    if (s.Transparent) {
        s.Strm.avail_in = 0;
        s.Strm.next_in = s.InBuf.data();
        s.Eof = false;
        if (m_source->Seek(offset, TSeekOrigin::soBeginning) != offset)
            return -1;
        s.Out = offset;
        return offset;
    }
    if (offset >= s.Out)
        offset -= s.Out;
    else if (!Rewind())
        return -1;
    while (offset > 0) {
        std::int64_t size = std::min<std::int64_t>(offset, BufferSize);
        std::int64_t n = ReadGz(scratch.data(), size);
        if (n <= 0)
            return -1;
        offset -= n;
    }
    return s.Out;
}

std::string TGZFileStream::ErrorText() const
{
    const TState& s = *m_state;
    std::string text = (!s.Msg.empty() && s.Err != Z_ERRNO) ? s.Msg : std::string(zError(s.Err));
    if (text.size() > 79)
        text.resize(79);
    return text;
}

std::int64_t TGZFileStream::Read(void* buffer, std::int64_t count)
{
    if (m_writing)
        throw EZlibError("Compression streams are write-only");
    std::int64_t n = ReadGz(static_cast<std::uint8_t*>(buffer), count);
    if (n < 0)
        throw EZlibError("Gzip decompression error: " + ErrorText());
    return n;
}

std::int64_t TGZFileStream::Write(const void* buffer, std::int64_t count)
{
    if (!m_writing)
        throw EZlibError("Decompression streams are read-only");
    std::int64_t n = WriteGz(static_cast<const std::uint8_t*>(buffer), count);
    if (n < 0)
        throw EZlibError("Gzip compression error: " + ErrorText());
    return n;
}

std::int64_t TGZFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int o = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? 1 : 2;
    std::int64_t result = SeekGz(offset, o);
    if (result == -1)
        throw EZlibError("Compression stream seek error");
    return result;
}
