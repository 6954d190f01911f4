#include "viewer/engine/base/streams.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/urls.h"

#include "platform/descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// TStream

std::int64_t TStream::GetSize()
{
    std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
    std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t) { }

std::int64_t TStream::GetPosition()
{
    return Seek(0, TSeekOrigin::soCurrent);
}

void TStream::SetPosition(std::int64_t position)
{
    Seek(position, TSeekOrigin::soBeginning);
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    char* p = static_cast<char*>(buffer);
    // A stream may deliver fewer bytes than asked before its end (a pipe).
    while (done < count) {
        std::int64_t n = Read(p + done, count - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done < count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (done < count) {
        std::int64_t n = Write(p + done, count - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done < count)
        throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size() - source.Position();
    }
    constexpr std::int64_t chunk = 65536;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, chunk) > 0 ? std::min(count, chunk) : 1));
    std::int64_t done = 0;
    while (done < count) {
        std::int64_t n = std::min<std::int64_t>(chunk, count - done);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        done += n;
    }
    return done;
}

// ---------------------------------------------------------------------------
// TMemoryStream

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0 || m_position >= m_size)
        return 0;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), m_size - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<std::int64_t>(n);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    std::size_t n = static_cast<std::size_t>(count);
    std::size_t end = m_position + n;
    if (end > m_data.size())
        m_data.resize(std::max(end, m_data.size() + m_data.size() / 2));
    std::memcpy(m_data.data() + m_position, buffer, n);
    m_position = end;
    if (end > m_size)
        m_size = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
        : origin == TSeekOrigin::soCurrent                 ? static_cast<std::int64_t>(m_position)
                                                           : static_cast<std::int64_t>(m_size);
    std::int64_t target = base + offset;
    // Beyond the end is allowed (a write there grows the stream); before the start is not.
    m_position = static_cast<std::size_t>(target < 0 ? 0 : target);
    return static_cast<std::int64_t>(m_position);
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    std::size_t n = static_cast<std::size_t>(newSize < 0 ? 0 : newSize);
    if (n > m_data.size())
        m_data.resize(n);
    m_size = n;
    if (m_position > m_size)
        m_position = m_size;
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_size = 0;
    m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    std::int64_t size = stream.Size();
    SetSize(size);
    m_position = 0;
    if (size > 0)
        stream.ReadBuffer(m_data.data(), size);
}

void TMemoryStream::SaveToStream(TStream& stream) const
{
    if (m_size > 0)
        stream.WriteBuffer(m_data.data(), static_cast<std::int64_t>(m_size));
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}

// ---------------------------------------------------------------------------
// THandleStream, TFileStream

std::int64_t THandleStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(m_handle, buffer, static_cast<std::size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? 0 : n;
    }
}

std::int64_t THandleStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    for (;;) {
        ssize_t n = ::write(m_handle, buffer, static_cast<std::size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? 0 : n;
    }
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(m_handle, offset, whence);
}

void THandleStream::SetSize(std::int64_t newSize)
{
    if (::ftruncate(m_handle, newSize < 0 ? 0 : newSize) != 0)
        throw EWriteError("Stream write error");
    if (Position() > newSize)
        Seek(newSize < 0 ? 0 : newSize, TSeekOrigin::soBeginning);
}

namespace {

// A file a scene names may be a pipe, whose opening waits for a writer, or a
// device: only a regular file is opened for reading, without waiting.
int OpenForReading(const std::string& fileName)
{
    struct stat info;
    const int fd = platform::OpenRegularFileForReading(fileName, info);
    if (fd >= 0)
        return fd;
    const int cause = errno;
    std::string reason = ::stat(fileName.c_str(), &info) != 0 ? std::strerror(errno)
        : S_ISDIR(info.st_mode)                               ? std::strerror(EISDIR)
        : !S_ISREG(info.st_mode)                              ? "Not a regular file"
                                                              : std::strerror(cause);
    throw EFOpenError("Unable to open file \"" + fileName + "\": " + reason);
}

int OpenHandle(const std::string& fileName, TFileMode mode)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case TFileMode::fmOpenRead: return OpenForReading(fileName);
    case TFileMode::fmOpenWrite: flags |= O_WRONLY; break;
    case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do {
        fd = ::open(fileName.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            errno = EISDIR;
            fd = -1;
        }
    }
    if (fd < 0) {
        std::string reason = std::strerror(errno);
        if (mode == TFileMode::fmCreate)
            throw EFCreateError("Unable to create file \"" + fileName + "\": " + reason);
        throw EFOpenError("Unable to open file \"" + fileName + "\": " + reason);
    }
    return fd;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : THandleStream(OpenHandle(fileName, mode)), m_fileName(fileName)
{
}

TFileStream::~TFileStream()
{
    ::close(m_handle);
}

// ---------------------------------------------------------------------------
// TOwnerStream, TPeekCharStream, TBufferedReadStream

TOwnerStream::~TOwnerStream()
{
    if (m_sourceOwner)
        delete m_source;
}

std::int64_t TPeekCharStream::GetSize()
{
    return m_source->Size();
}

void TPeekCharStream::SetSize(std::int64_t)
{
    throw EStreamNotImplementedSetSize("TPeekCharStream.SetSize not supported");
}

std::int64_t TPeekCharStream::Seek(std::int64_t, TSeekOrigin)
{
    throw EStreamNotImplementedSeek("TPeekCharStream.Seek not supported");
}

std::int64_t TPeekCharStream::Write(const void*, std::int64_t)
{
    throw EStreamNotImplementedWrite("TPeekCharStream.Write not supported");
}

TBlockReadStream::TBlockReadStream(TStream* source, bool ownsSource, std::int32_t blockSize)
    : TOwnerStream(source, ownsSource)
{
    Check(blockSize >= 1, "TBlockReadStream block size must be at least 1");
    m_block.resize(static_cast<std::size_t>(blockSize));
    m_size = source->Size();
    source->Seek(0, TSeekOrigin::soBeginning);
}

std::int64_t TBlockReadStream::Read(void* buffer, std::int64_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        if (m_blockPos < m_blockEnd) {
            const std::int64_t n = std::min(count - done, m_blockEnd - m_blockPos);
            std::memcpy(out + done, m_block.data() + m_blockPos, static_cast<std::size_t>(n));
            m_blockPos += n;
            done += n;
            continue;
        }
        m_blockStart += m_blockEnd;
        m_blockPos = m_blockEnd = 0;
        // A large read goes straight to the caller's memory.
        const std::int64_t blockSize = static_cast<std::int64_t>(m_block.size());
        if (count - done >= blockSize) {
            const std::int64_t n = m_source->Read(out + done, count - done);
            if (n <= 0)
                break;
            m_blockStart += n;
            done += n;
            continue;
        }
        const std::int64_t n = m_source->Read(m_block.data(), blockSize);
        if (n <= 0)
            break;
        m_blockEnd = n;
    }
    return done;
}

std::int64_t TBlockReadStream::Write(const void*, std::int64_t)
{
    throw EStreamNotImplementedWrite("TBlockReadStream.Write not supported");
}

void TBlockReadStream::SetSize(std::int64_t)
{
    throw EStreamNotImplementedSetSize("TBlockReadStream.SetSize not supported");
}

std::int64_t TBlockReadStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
        : origin == TSeekOrigin::soCurrent                       ? GetPosition()
                                                                 : m_size;
    // Before the start is the start, as in a memory stream.
    const std::int64_t target = std::max<std::int64_t>(base + offset, 0);
    if (target >= m_blockStart && target <= m_blockStart + m_blockEnd) {
        m_blockPos = target - m_blockStart;
        return target;
    }
    const std::int64_t reached = m_source->Seek(target, TSeekOrigin::soBeginning);
    if (reached < 0)
        throw EStreamError("Stream seek error");
    m_blockStart = reached;
    m_blockPos = m_blockEnd = 0;
    return reached;
}

TOnDemandBytes::TOnDemandBytes(std::string_view bytes) : m_bytes(bytes), m_size(std::int64_t(bytes.size())) { }

TOnDemandBytes::TOnDemandBytes(TStream& stream)
{
    std::int64_t size = -1, position = -1;
    try {
        size = stream.Size();
        position = stream.Position();
    } catch (const EStreamNotImplemented&) {
        // A stream that cannot seek is read whole.
    }
    if (size < 0 || position < 0) {
        m_read = ReadGrowingStreamToString(stream);
        m_bytes = m_read;
        m_size = std::int64_t(m_read.size());
        return;
    }
    m_stream = &stream;
    m_size = std::max<std::int64_t>(size - position, 0);
}

const std::uint8_t* TOnDemandBytes::Upto(std::int64_t end)
{
    if (end > m_size)
        throw EReadError("Stream read error");
    const std::int64_t had = std::int64_t(m_bytes.size());
    if (m_stream && end > had) {
        const std::int64_t target = std::min(m_size, std::max({end, 2 * had, std::int64_t(65536)}));
        m_read.resize(std::size_t(target));
        m_stream->ReadBuffer(m_read.data() + had, target - had);
        m_bytes = m_read;
    }
    return reinterpret_cast<const std::uint8_t*>(m_bytes.data());
}

std::int64_t TOnDemandBytes::Find(std::uint8_t byte, std::int64_t from)
{
    for (std::int64_t searched = from; searched < m_size;) {
        Upto(std::min(m_size, std::max<std::int64_t>(searched + 1, std::int64_t(m_bytes.size()))));
        const std::size_t at = m_bytes.find(char(byte), std::size_t(searched));
        if (at != std::string_view::npos)
            return std::int64_t(at);
        searched = std::int64_t(m_bytes.size());
    }
    return -1;
}

TBufferedReadStream::TBufferedReadStream(TStream* source, bool ownsSource, std::int32_t bufferSize)
    : TPeekCharStream(source, ownsSource), m_bufferSize(bufferSize)
{
    Check(bufferSize >= 1, "TBufferedReadStream buffer size must be at least 1");
    m_buffer.resize(static_cast<std::size_t>(bufferSize));
}

void TBufferedReadStream::FillBuffer()
{
    std::int64_t n = m_source->Read(m_buffer.data(), m_bufferSize);
    m_bufferEnd = static_cast<std::int32_t>(n < 0 ? 0 : n);
    m_bufferPos = 0;
}

int TBufferedReadStream::PeekChar()
{
    if (m_bufferPos >= m_bufferEnd) {
        FillBuffer();
        if (m_bufferPos >= m_bufferEnd)
            return -1;
    }
    return m_buffer[m_bufferPos];
}

int TBufferedReadStream::ReadChar()
{
    int c = PeekChar();
    if (c >= 0) {
        ++m_bufferPos;
        ++m_position;
    }
    return c;
}

template <class TSink> void TBufferedReadStream::ScanUpto(const TSetOfChars& stopChars, TSink&& sink)
{
    // The bytes are scanned where they lie in the buffer; most runs (a
    // number, a name, the blanks before a token) end inside it.
    for (;;) {
        if (m_bufferPos >= m_bufferEnd) {
            FillBuffer();
            if (m_bufferEnd == 0)
                return;
        }
        const std::uint8_t* const begin = m_buffer.data() + m_bufferPos;
        const std::uint8_t* const end = m_buffer.data() + m_bufferEnd;
        const std::uint8_t* stop = begin;
        while (stop != end && !stopChars.Contains(static_cast<char>(*stop)))
            ++stop;
        const auto scanned = static_cast<std::int32_t>(stop - begin);
        sink(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(scanned));
        m_bufferPos += scanned;
        m_position += scanned;
        if (stop != end)
            return;
    }
}

std::string TBufferedReadStream::ReadUpto(const TSetOfChars& stopChars)
{
    std::string result;
    AppendUpto(stopChars, result);
    return result;
}

void TBufferedReadStream::AppendUpto(const TSetOfChars& stopChars, std::string& text)
{
    ScanUpto(stopChars, [&text](const char* bytes, std::size_t count) { text.append(bytes, count); });
}

void TBufferedReadStream::SkipUpto(const TSetOfChars& stopChars)
{
    ScanUpto(stopChars, [](const char*, std::size_t) {});
}

std::string_view TBufferedReadStream::BufferedBytes()
{
    if (m_bufferPos >= m_bufferEnd)
        FillBuffer();
    return {reinterpret_cast<const char*>(m_buffer.data()) + m_bufferPos,
            static_cast<std::size_t>(m_bufferEnd - m_bufferPos)};
}

void TBufferedReadStream::ConsumeBuffered(std::size_t count)
{
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(count, std::size_t(m_bufferEnd - m_bufferPos)));
    m_bufferPos += n;
    m_position += n;
}

std::int64_t TBufferedReadStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    std::int64_t buffered = m_bufferEnd - m_bufferPos;
    std::int64_t total;
    if (buffered >= count) {
        std::memcpy(out, m_buffer.data() + m_bufferPos, static_cast<std::size_t>(count));
        m_bufferPos += static_cast<std::int32_t>(count);
        total = count;
    } else {
        if (buffered > 0)
            std::memcpy(out, m_buffer.data() + m_bufferPos, static_cast<std::size_t>(buffered));
        m_bufferPos = m_bufferEnd;
        total = buffered;
        std::int64_t rest = count - buffered;
        if (rest < m_bufferSize) {
            FillBuffer();
            std::int64_t n = std::min<std::int64_t>(rest, m_bufferEnd);
            std::memcpy(out + total, m_buffer.data(), static_cast<std::size_t>(n));
            m_bufferPos = static_cast<std::int32_t>(n);
            total += n;
        } else {
            std::int64_t n = m_source->Read(out + total, rest);
            if (n > 0)
                total += n;
        }
    }
    m_position += total;
    return total;
}

// ---------------------------------------------------------------------------
// Standard streams

namespace {

std::unique_ptr<TStream> StandardStream(int fd)
{
    if (::fcntl(fd, F_GETFD) < 0)
        return nullptr;
    return std::make_unique<THandleStream>(fd);
}

struct TStandardStreams {
    std::unique_ptr<TStream> in = StandardStream(STDIN_FILENO);
    std::unique_ptr<TStream> out = StandardStream(STDOUT_FILENO);
    std::unique_ptr<TStream> err = StandardStream(STDERR_FILENO);
};

TStandardStreams& StandardStreams()
{
    static TStandardStreams streams;
    return streams;
}

}  // namespace

TStream* StdInStream()
{
    return StandardStreams().in.get();
}
TStream* StdOutStream()
{
    return StandardStreams().out.get();
}
TStream* StdErrStream()
{
    return StandardStreams().err.get();
}

// ---------------------------------------------------------------------------
// Whole-stream helpers

void WriteStr(TStream& stream, const std::string& text)
{
    if (!text.empty())
        stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void WritelnStr(TStream& stream, const std::string& text)
{
    WriteStr(stream, text);
    WriteStr(stream, "\r\n");
}

char StreamReadChar(TStream& stream)
{
    char c;
    stream.ReadBuffer(&c, 1);
    return c;
}

std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars, bool backEndingChar, char& stopChar)
{
    std::string result;
    for (;;) {
        char c = StreamReadChar(stream);
        if (stopChars.Contains(c)) {
            stopChar = c;
            break;
        }
        result += c;
    }
    if (backEndingChar)
        stream.Seek(-1, TSeekOrigin::soCurrent);
    return result;
}

std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars, bool backEndingChar)
{
    char stop;
    return StreamReadUpto(stream, stopChars, backEndingChar, stop);
}

std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars)
{
    return StreamReadUpto(stream, stopChars, false);
}

std::string StreamReadZeroEndString(TStream& stream)
{
    return StreamReadUpto(stream, TSetOfChars{'\0'}, false);
}

void ReadGrowingStream(TStream& source, TStream& destination, bool resetDestination)
{
    constexpr std::int64_t chunk = 10000;
    std::vector<char> buffer(chunk);
    for (;;) {
        std::int64_t n = source.Read(buffer.data(), chunk);
        if (n <= 0)
            break;
        destination.WriteBuffer(buffer.data(), n);
    }
    if (resetDestination)
        destination.SetPosition(0);
}

std::string ReadGrowingStreamToString(TStream& source)
{
    constexpr std::int64_t chunk = 10000;
    std::string result;
    std::vector<char> buffer(chunk);
    for (;;) {
        std::int64_t n = source.Read(buffer.data(), chunk);
        if (n <= 0)
            break;
        result.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return result;
}

void MemoryStreamLoadFromString(TMemoryStream& stream, const std::string& text, bool rewind)
{
    stream.SetSize(static_cast<std::int64_t>(text.size()));
    WriteStr(stream, text);
    if (!text.empty() && rewind)
        stream.SetPosition(0);
}

TMemoryStream* MemoryStreamLoadFromString(const std::string& text, bool rewind)
{
    auto stream = std::make_unique<TMemoryStream>();
    MemoryStreamLoadFromString(*stream, text, rewind);
    return stream.release();
}

void StreamSaveToFile(TStream& stream, const std::string& url)
{
    if (auto memory = dynamic_cast<TMemoryStream*>(&stream)) {
        memory->SaveToFile(URIToFilenameSafe(url));
        return;
    }
    std::unique_ptr<TStream> target = URLSaveStream(url);
    constexpr std::int64_t chunk = 100000;
    std::vector<char> buffer(chunk);
    for (;;) {
        std::int64_t n = stream.Read(buffer.data(), chunk);
        if (n <= 0)
            break;
        target->WriteBuffer(buffer.data(), n);
    }
}
