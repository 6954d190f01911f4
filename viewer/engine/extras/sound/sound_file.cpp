#include "viewer/engine/extras/sound/sound_file.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/extras/sound/openal_binding.h"
#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include <cstring>
#include <string_view>
#include <vector>

std::string ALDataFormatToStr(std::int32_t format)
{
    switch (format) {
    case AL_FORMAT_MONO8: return "mono 8";
    case AL_FORMAT_MONO16: return "mono 16";
    case AL_FORMAT_STEREO8: return "stereo 8";
    case AL_FORMAT_STEREO16: return "stereo 16";
    case AL_FORMAT_VORBIS_EXT_VALUE: return "ogg vorbis";
    case AL_FORMAT_MP3_EXT_VALUE: return "mp3";
    default: throw EInternalError::CreateFmt("ALDataFormatToStr unknown parameter: %d", format);
    }
}

double TSoundFile::Duration() const
{
    std::uint32_t bytesPerFrame = 0;
    switch (DataFormat()) {
    case AL_FORMAT_MONO8: bytesPerFrame = 1; break;
    case AL_FORMAT_MONO16: bytesPerFrame = 2; break;
    case AL_FORMAT_STEREO8: bytesPerFrame = 2; break;
    case AL_FORMAT_STEREO16: bytesPerFrame = 4; break;
    default: return -1.0;
    }
    if (Frequency() == 0 || DataSize() == 0)
        return -1.0;
    const std::uint32_t bytesPerSecond = bytesPerFrame * Frequency();
    return static_cast<double>(DataSize()) / bytesPerSecond;
}

bool SoundStartFits(std::string_view head, const std::string& mimeType)
{
    const auto byte = [&head](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
    if (mimeType == "audio/ogg")
        return head.substr(0, 4) == "OggS";
    // A tag, or the sync bits of the first frame.
    if (mimeType == "audio/mpeg")
        return head.substr(0, 3) == "ID3" || (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0);
    return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

std::unique_ptr<TSoundFile> TSoundFile::CreateFromFile(const std::string& url)
{
    std::string mimeType;
    std::unique_ptr<TStream> stream = OpenRecognized(url, mimeType, SoundHeadSize, SoundStartFits, MaxSoundFileSize);
    try {
        if (mimeType == "audio/x-wav")
            return std::make_unique<TSoundWAV>(*stream);
        if (mimeType == "audio/ogg")
            return std::make_unique<TSoundOggVorbis>(*stream);
        if (mimeType == "audio/mpeg")
            return std::make_unique<TSoundMP3>(*stream);
        OnWarning(wtMinor, "Audio",
                  Format("Not recognized MIME type for sound file \"%s\", trying to load it as wav", {mimeType}));
        return std::make_unique<TSoundWAV>(*stream);
    } catch (EStreamError& e) {
        e.SetMessage("Error while reading URL \"" + URIDisplay(url) + "\": " + e.Message());
        throw;
    }
}

// ---------------------------------------------------------------------------
// WAV

namespace {

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t LittleEndian16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool IdIs(const std::uint8_t* id, const char* text)
{
    return std::memcmp(id, text, 4) == 0;
}

}  // namespace

TSoundWAV::TSoundWAV(TStream& stream)
{
    std::uint8_t header[12];
    stream.ReadBuffer(header, sizeof header);
    if (!IdIs(header, "RIFF") || !IdIs(header + 8, "WAVE"))
        throw EInvalidWAV("WAV file must start with RIFF....WAVE signature");

    const std::int64_t streamSize = stream.Size();
    std::int64_t riffLength = LittleEndian32(header + 4);
    if (riffLength == streamSize) {
        riffLength -= 8;
        OnWarning(wtMajor, "WAV",
                  "WAV file is invalid (Riff.Header.Len equals Stream.Size, but it should be <= Stream.Size - "
                  "SizeOf(TWavChunkHeader)). Reading anyway.");
    }

    // Sizes are 64-bit, and no chunk may reach past the bytes the file has.
    const std::int64_t end = MinInt64(riffLength + 8, streamSize);
    bool hasFormat = false;
    while (stream.Position() < end) {
        const std::int64_t left = streamSize - stream.Position();
        if (left < 8)
            throw EInvalidWAV("WAV file chunk header goes past the end of the file");
        std::uint8_t chunk[8];
        stream.ReadBuffer(chunk, sizeof chunk);
        const std::int64_t length = LittleEndian32(chunk + 4);
        if (length > left - 8)
            throw EInvalidWAV("WAV file chunk goes past the end of the file");

        if (IdIs(chunk, "fmt ")) {
            if (length < 16)
                throw EInvalidWAV("WAV file \"fmt \" chunk is shorter than 16 bytes");
            std::uint8_t format[16];
            stream.ReadBuffer(format, sizeof format);
            if (LittleEndian16(format) != 1)
                throw EInvalidWAV("Loading WAV files not in PCM format not implemented");
            // A sample of no whole bytes is no PCM data at all; played as
            // 16-bit samples it would be loud noise.
            const std::uint16_t bitsPerSample = LittleEndian16(format + 14);
            if (bitsPerSample == 0 || bitsPerSample % 8 != 0)
                throw EInvalidWAV(Format("WAV file with %d bits per sample is not allowed (it must be whole bytes)",
                                         {static_cast<std::int32_t>(bitsPerSample)}));
            const bool eightBit = bitsPerSample == 8;
            switch (LittleEndian16(format + 2)) {
            case 1: m_dataFormat = eightBit ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16; break;
            case 2: m_dataFormat = eightBit ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16; break;
            default: throw EInvalidWAV("Only WAV files with 1 or 2 channels are allowed");
            }
            m_frequency = LittleEndian32(format + 4);
            hasFormat = true;
            stream.Seek(length - 16, TSeekOrigin::soCurrent);
        } else if (IdIs(chunk, "data")) {
            if (m_hasData)
                throw EInvalidWAV("WAV file must not contain mulitple data chunks");
            m_dataSize = static_cast<std::uint32_t>(length);
            m_data.resize(m_dataSize);
            stream.ReadBuffer(m_data.data(), length);
            m_hasData = true;
        } else {
            stream.Seek(length, TSeekOrigin::soCurrent);
        }
        // The pad byte after an odd chunk may be missing at the very end.
        if (length % 2 == 1 && stream.Position() < streamSize)
            stream.Seek(1, TSeekOrigin::soCurrent);
    }
    if (!hasFormat)
        throw EInvalidWAV("WAV file has no \"fmt \" chunk");
}

// ---------------------------------------------------------------------------
// Ogg Vorbis and MP3

namespace {

constexpr std::int64_t OggPageHeaderSize = 27;

// The offset of the next "OggS" at or after from, or -1; read in blocks,
// so that a long run of other bytes costs no memory.
std::int64_t FindOggCapture(TStream& stream, std::int64_t from)
{
    std::vector<char> block(65536);
    for (stream.SetPosition(from);;) {
        const std::int64_t n = stream.Read(block.data(), std::int64_t(block.size()));
        if (n < 4)
            return -1;
        const std::string_view bytes(block.data(), std::size_t(n));
        const std::size_t at = bytes.find("OggS");
        if (at != std::string_view::npos)
            return from + std::int64_t(at);
        // A capture pattern may begin in the last three bytes.
        from += n - 3;
        stream.SetPosition(from);
    }
}

// The pages of an Ogg stream as the file declares them (a header of 27
// bytes, a segment table, the segments), without the bytes between them,
// which a decoder skips as it looks for the next page: a few pages followed
// by zeros cost the pages alone. A page cut by the end of the file is kept
// as it is.
void CopyOggPages(TStream& stream, TMemoryStream& pages)
{
    const std::int64_t size = stream.Size();
    std::vector<std::uint8_t> page;
    for (std::int64_t position = 0; position < size;) {
        std::uint8_t header[OggPageHeaderSize + 255];
        stream.SetPosition(position);
        const std::int64_t got = stream.Read(header, OggPageHeaderSize);
        if (got == OggPageHeaderSize && std::memcmp(header, "OggS", 4) == 0) {
            const std::int64_t segments = header[OggPageHeaderSize - 1];
            std::int64_t length = OggPageHeaderSize + segments;
            if (stream.Read(header + OggPageHeaderSize, segments) == segments) {
                for (std::int64_t i = 0; i < segments; ++i)
                    length += header[OggPageHeaderSize + i];
                length = MinInt64(length, size - position);
                page.resize(std::size_t(length));
                stream.SetPosition(position);
                stream.ReadBuffer(page.data(), length);
                pages.WriteBuffer(page.data(), length);
                position += length;
                continue;
            }
        }
        position = FindOggCapture(stream, position + 1);
        if (position < 0)
            break;
    }
    pages.SetPosition(0);
}

}  // namespace

TSoundOggVorbis::TSoundOggVorbis(TStream& stream) : m_stream(std::make_unique<TMemoryStream>())
{
    CopyOggPages(stream, *m_stream);
}

void TSoundOggVorbis::PrepareOpenAL()
{
    if (m_dataFormat != AL_FORMAT_VORBIS_EXT_VALUE || AL.alIsExtensionPresent("AL_EXT_vorbis"))
        return;
    std::int32_t format = 0;
    std::uint32_t frequency = 0;
    std::unique_ptr<TMemoryStream> decoded = VorbisDecode(*m_stream, format, frequency);
    m_stream = std::move(decoded);
    m_dataFormat = format;
    m_frequency = frequency;
}

std::string TSoundOggVorbis::VorbisMethod()
{
    if (AL.alIsExtensionPresent("AL_EXT_vorbis"))
        return "AL_EXT_vorbis extension";
    if (VorbisFileAvailable())
        return "vorbisfile library";
    return "none";
}

TSoundMP3::TSoundMP3(TStream& stream)
{
    m_data.resize(static_cast<std::size_t>(stream.Size()));
    if (!m_data.empty())
        stream.ReadBuffer(m_data.data(), static_cast<std::int64_t>(m_data.size()));
}

void TSoundMP3::PrepareOpenAL()
{
    throw ESoundFormatNotSupportedByOpenAL("MP3 playing not supported");
}

// ---------------------------------------------------------------------------
// Upload

TALSoundFile::~TALSoundFile()
{
    if (m_ownsFile)
        delete m_file;
}

void TALSoundFile::Upload(std::uint32_t buffer)
{
    m_file->PrepareOpenAL();
    AL.alBufferData(buffer, m_file->DataFormat(), m_file->Data(), static_cast<ALsizei>(m_file->DataSize()),
                    static_cast<ALsizei>(m_file->Frequency()));
}

void TALSoundFile::alBufferDataFromFile(std::uint32_t buffer, const std::string& url, double& duration)
{
    std::unique_ptr<TSoundFile> file = TSoundFile::CreateFromFile(url);
    TALSoundFile upload(file.get(), false);
    upload.Upload(buffer);
    if (Log())
        WritelnLogFormat("Sound", "Loaded \"%s\": %s, %s, size: %d, frequency: %d, duration: %f",
                         {URIDisplay(url), file->ClassName(), ALDataFormatToStr(file->DataFormat()), file->DataSize(),
                          file->Frequency(), file->Duration()});
    duration = file->Duration();
}
