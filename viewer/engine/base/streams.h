// The engine's byte streams: the stream base with its read and write
// errors, memory, handle and file streams, streams over another stream,
// the read-only stream that looks one byte ahead (every scene file is read
// through it), the process's standard streams and whole-stream helpers.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

ZIDARI_EXCEPTION_CLASS(EStreamError, Exception);
// "Stream read error": fewer bytes than asked could be read.
ZIDARI_EXCEPTION_CLASS(EReadError, EStreamError);
// "Stream write error": fewer bytes than asked could be written.
ZIDARI_EXCEPTION_CLASS(EWriteError, EStreamError);
ZIDARI_EXCEPTION_CLASS(EFileStreamError, EStreamError);
// "Unable to open file \"<name>\"" (with the system's reason appended).
ZIDARI_EXCEPTION_CLASS(EFOpenError, EFileStreamError);
// "Unable to create file \"<name>\"" (with the system's reason appended).
ZIDARI_EXCEPTION_CLASS(EFCreateError, EFileStreamError);

ZIDARI_EXCEPTION_CLASS(EStreamNotImplemented, Exception);
ZIDARI_EXCEPTION_CLASS(EStreamNotImplementedWrite, EStreamNotImplemented);
ZIDARI_EXCEPTION_CLASS(EStreamNotImplementedSeek, EStreamNotImplemented);
ZIDARI_EXCEPTION_CLASS(EStreamNotImplementedSetSize, EStreamNotImplemented);

// A byte stream. Read and Write return the number of bytes moved (fewer at
// the end, 0 for a negative count); ReadBuffer and WriteBuffer throw when
// fewer bytes move than asked.
class TStream {
public:
    TStream() = default;
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // The new position from the start.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    // Through Seek unless a stream knows better.
    virtual std::int64_t GetSize();
    // Streams that cannot change their size ignore it.
    virtual void SetSize(std::int64_t newSize);
    virtual std::int64_t GetPosition();
    virtual void SetPosition(std::int64_t position);

    std::int64_t Size() { return GetSize(); }
    std::int64_t Position() { return GetPosition(); }

    // Throws EReadError "Stream read error" when fewer than count bytes come.
    void ReadBuffer(void* buffer, std::int64_t count);
    // Throws EWriteError "Stream write error" when fewer than count bytes go.
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies count bytes of the source from its position; count 0 copies the
    // whole source from its start. Returns the bytes copied.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);

    virtual const char* ClassName() const { return "TStream"; }
};

// A stream over a memory block it owns; seekable, resizable.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return static_cast<std::int64_t>(m_size); }
    void SetSize(std::int64_t newSize) override;
    std::int64_t GetPosition() override { return static_cast<std::int64_t>(m_position); }

    // The bytes (valid until the size changes); null while empty.
    std::uint8_t* Memory() { return m_size ? m_data.data() : nullptr; }
    const std::uint8_t* Memory() const { return m_size ? m_data.data() : nullptr; }
    void Clear();
    // Replaces the content with the whole of the stream from its start.
    void LoadFromStream(TStream& stream);
    // Writes the whole content into the stream.
    void SaveToStream(TStream& stream) const;
    // Throws EFOpenError or EFCreateError when the file cannot be opened.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    const char* ClassName() const override { return "TMemoryStream"; }

private:
    std::vector<std::uint8_t> m_data;  // capacity; the first m_size bytes are the content
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : m_handle(handle) { }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // -1 when the handle cannot seek (a pipe or terminal).
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    void SetSize(std::int64_t newSize) override;
    int Handle() const { return m_handle; }

    const char* ClassName() const override { return "THandleStream"; }

protected:
    int m_handle;
};

enum class TFileMode {
    fmOpenRead,  // an existing file, read only
    fmOpenWrite,  // an existing file, write only
    fmOpenReadWrite,  // an existing file, read and write
    fmCreate  // created, or emptied when it exists; read and write
};

// A file opened by name (UTF-8 path); closed when the stream is destroyed.
class TFileStream : public THandleStream {
public:
    // Throws EFOpenError (fmOpen*) or EFCreateError (fmCreate).
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    const std::string& FileName() const { return m_fileName; }

    const char* ClassName() const override { return "TFileStream"; }

private:
    std::string m_fileName;
};

// A stream working on another one, which it frees when it owns it.
class TOwnerStream : public TStream {
public:
    TOwnerStream(TStream* source, bool ownsSource) : m_source(source), m_sourceOwner(ownsSource) { }
    ~TOwnerStream() override;

    TStream* Source() const { return m_source; }
    bool SourceOwner() const { return m_sourceOwner; }
    void SetSourceOwner(bool owns) { m_sourceOwner = owns; }

    const char* ClassName() const override { return "TOwnerStream"; }

protected:
    TStream* m_source;
    bool m_sourceOwner;
};

// A read-only stream that looks one byte ahead. Seeking, writing and size
// changes throw EStreamNotImplemented*; the size is the source's.
class TPeekCharStream : public TOwnerStream {
public:
    TPeekCharStream(TStream* source, bool ownsSource) : TOwnerStream(source, ownsSource) { }

    std::int64_t GetSize() override;
    void SetSize(std::int64_t newSize) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;

    // The next byte (0..255) without consuming it, -1 at the end.
    virtual int PeekChar() = 0;
    // The next byte, consumed; -1 at the end.
    virtual int ReadChar() = 0;
    // The bytes up to (not including, not consuming) the first one of the
    // set, or up to the end.
    virtual std::string ReadUpto(const TSetOfChars& stopChars) = 0;
    // ReadUpto appending to the text, and ReadUpto dropping the bytes: the
    // same bytes consumed, without a string of their own.
    virtual void AppendUpto(const TSetOfChars& stopChars, std::string& text) { text += ReadUpto(stopChars); }
    virtual void SkipUpto(const TSetOfChars& stopChars) { ReadUpto(stopChars); }
    // The bytes read ahead and not consumed yet, for scanners that look at
    // them in place (refilled first when all are consumed); empty at the end
    // or when the stream keeps no buffer. ConsumeBuffered consumes the first
    // count of them (at most the size of that view).
    virtual std::string_view BufferedBytes() { return {}; }
    virtual void ConsumeBuffered(std::size_t /*count*/) { }

    const char* ClassName() const override { return "TPeekCharStream"; }
};

// TPeekCharStream over a fixed buffer. Position counts the bytes consumed
// through this stream from 0, whatever the source's own position.
class TBufferedReadStream : public TPeekCharStream {
public:
    // Allocates the buffer; nothing is read yet. bufferSize >= 1.
    TBufferedReadStream(TStream* source, bool ownsSource, std::int32_t bufferSize);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t GetPosition() override { return m_position; }

    int PeekChar() override;
    int ReadChar() override;
    std::string ReadUpto(const TSetOfChars& stopChars) override;
    void AppendUpto(const TSetOfChars& stopChars, std::string& text) override;
    void SkipUpto(const TSetOfChars& stopChars) override;
    std::string_view BufferedBytes() override;
    void ConsumeBuffered(std::size_t count) override;

    std::int32_t BufferSize() const { return m_bufferSize; }

    const char* ClassName() const override { return "TBufferedReadStream"; }

private:
    void FillBuffer();
    // Consumes the bytes up to the first stop byte, handing each buffered run to the sink.
    template <class TSink> void ScanUpto(const TSetOfChars& stopChars, TSink&& sink);

    std::vector<std::uint8_t> m_buffer;
    std::int32_t m_bufferPos = 0;  // next byte to deliver
    std::int32_t m_bufferEnd = 0;  // end of the valid bytes
    std::int32_t m_bufferSize;
    std::int64_t m_position = 0;
};

// A read-only stream over a seekable one (a file), read in blocks of its
// own, so that a reader taking a few bytes at a time makes no system call
// for each, and only what is read is ever in memory. Seeks within the
// block move in it; others move the source. The size is the source's when
// the stream was made. Writing and size changes throw EStreamNotImplemented*.
class TBlockReadStream : public TOwnerStream {
public:
    // The source is read from its start. blockSize >= 1.
    TBlockReadStream(TStream* source, bool ownsSource, std::int32_t blockSize = 65536);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return m_size; }
    void SetSize(std::int64_t newSize) override;
    std::int64_t GetPosition() override { return m_blockStart + m_blockPos; }

    const char* ClassName() const override { return "TBlockReadStream"; }

private:
    std::vector<std::uint8_t> m_block;
    std::int64_t m_size;
    std::int64_t m_blockStart = 0;  // the source's offset of the block's first byte
    std::int64_t m_blockPos = 0;  // next byte to deliver
    std::int64_t m_blockEnd = 0;  // end of the valid bytes; the source stands at m_blockStart + m_blockEnd
};

// The bytes of a stream from its position on, read only as far as a reader
// asks for them (in doubling steps, so that asking byte after byte costs no
// more than one whole read), or the bytes of a block given whole. Readers
// of binary formats check the sizes a header declares against Size() and
// take the bytes through Upto, so that the rest of a large file is never
// read. A stream that cannot tell its size is read whole at once.
class TOnDemandBytes {
public:
    explicit TOnDemandBytes(std::string_view bytes);
    explicit TOnDemandBytes(TStream& stream);
    TOnDemandBytes(const TOnDemandBytes&) = delete;
    TOnDemandBytes& operator=(const TOnDemandBytes&) = delete;

    std::int64_t Size() const { return m_size; }
    // The first end bytes (end at most Size()), valid until a later call asks
    // for more. EReadError when the stream ends before them.
    const std::uint8_t* Upto(std::int64_t end);
    // The offset of the first such byte at or after from, or -1.
    std::int64_t Find(std::uint8_t byte, std::int64_t from);

private:
    TStream* m_stream = nullptr;
    std::string m_read;
    std::string_view m_bytes;  // what is read so far (all of a given block)
    std::int64_t m_size = 0;
};

// The process's standard streams (null when the handle is absent), made at
// start-up and freed at exit.
TStream* StdInStream();
TStream* StdOutStream();
TStream* StdErrStream();

// ---------------------------------------------------------------------------
// Whole-stream helpers

// The bytes of the text (nothing for an empty text); WritelnStr adds CR LF.
void WriteStr(TStream& stream, const std::string& text);
void WritelnStr(TStream& stream, const std::string& text);

// One byte through ReadBuffer (EReadError at the end).
char StreamReadChar(TStream& stream);
// Bytes up to the first one of the set, which is returned in stopChar and
// not part of the result; with backEndingChar the stream then seeks back one
// byte so the stop byte is read again. EReadError at the end of the stream.
std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars, bool backEndingChar, char& stopChar);
std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars, bool backEndingChar);
std::string StreamReadUpto(TStream& stream, const TSetOfChars& stopChars);
// A zero-terminated string; the zero byte is consumed.
std::string StreamReadZeroEndString(TStream& stream);

// Copies the source from its position until a read gives 0 bytes (for
// streams that do not know their size); with resetDestination the
// destination is rewound afterwards.
void ReadGrowingStream(TStream& source, TStream& destination, bool resetDestination);
std::string ReadGrowingStreamToString(TStream& source);

// Sets the size to the text's length and writes the text at the position;
// rewinds when the text is not empty and rewind is set.
void MemoryStreamLoadFromString(TMemoryStream& stream, const std::string& text, bool rewind);
// A new memory stream holding the text; the caller owns it.
TMemoryStream* MemoryStreamLoadFromString(const std::string& text, bool rewind);

// A memory stream is saved whole into the local file of the URL; any other
// stream is copied from its position into the save stream of the URL.
void StreamSaveToFile(TStream& stream, const std::string& url);
