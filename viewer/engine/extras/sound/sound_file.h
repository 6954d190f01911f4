// Sound files read into memory as far as their chunks or pages go, chosen
// by MIME type, and their upload into one OpenAL buffer.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalidSoundFormat, Exception);
ZIDARI_EXCEPTION_CLASS(EInvalidWAV, EInvalidSoundFormat);
ZIDARI_EXCEPTION_CLASS(ESoundFormatNotSupportedByOpenAL, Exception);

// The first bytes a sound file is recognised by, and the largest sound file
// read: beyond it the file is refused without being read.
inline constexpr std::size_t SoundHeadSize = 12;
inline constexpr std::int64_t MaxSoundFileSize = std::int64_t(256) << 20;
// Whether the first bytes can start a file of the kind the MIME type
// chooses (a WAV file for an unknown type).
bool SoundStartFits(std::string_view head, const std::string& mimeType);

inline constexpr std::int32_t AL_FORMAT_VORBIS_EXT_VALUE = 0x10003;
inline constexpr std::int32_t AL_FORMAT_MP3_EXT_VALUE = 0x10020;

// The text of an OpenAL buffer format ("mono 8" ...); EInternalError for others.
std::string ALDataFormatToStr(std::int32_t format);

class TSoundFile {
public:
    virtual ~TSoundFile() = default;
    virtual const char* ClassName() const = 0;

    // Turns the file into data OpenAL takes (nothing here).
    virtual void PrepareOpenAL() { }
    virtual const void* Data() const = 0;
    virtual std::uint32_t DataSize() const = 0;
    virtual std::int32_t DataFormat() const = 0;
    virtual std::uint32_t Frequency() const = 0;
    // Seconds; -1 for compressed formats or without data or frequency.
    double Duration() const;

    // The reader chosen by the MIME type of the downloaded URL.
    static std::unique_ptr<TSoundFile> CreateFromFile(const std::string& url);
};

class TSoundWAV : public TSoundFile {
public:
    explicit TSoundWAV(TStream& stream);
    const char* ClassName() const override { return "TSoundWAV"; }
    const void* Data() const override { return m_data.empty() ? nullptr : m_data.data(); }
    std::uint32_t DataSize() const override { return m_dataSize; }
    std::int32_t DataFormat() const override { return m_dataFormat; }
    std::uint32_t Frequency() const override { return m_frequency; }

private:
    std::vector<std::uint8_t> m_data;
    bool m_hasData = false;
    std::uint32_t m_dataSize = 0;
    std::int32_t m_dataFormat = 0;
    std::uint32_t m_frequency = 0;
};

class TSoundOggVorbis : public TSoundFile {
public:
    // Copies the compressed file's pages (the bytes between them are left
    // out); decoding waits for PrepareOpenAL.
    explicit TSoundOggVorbis(TStream& stream);
    const char* ClassName() const override { return "TSoundOggVorbis"; }
    // Decodes unless OpenAL takes Ogg Vorbis itself (AL_EXT_vorbis).
    void PrepareOpenAL() override;
    const void* Data() const override { return m_stream->Memory(); }
    std::uint32_t DataSize() const override { return static_cast<std::uint32_t>(m_stream->Size()); }
    std::int32_t DataFormat() const override { return m_dataFormat; }
    std::uint32_t Frequency() const override { return m_frequency; }

    // "AL_EXT_vorbis extension", "vorbisfile library" or "none"; needs the OpenAL library.
    static std::string VorbisMethod();

private:
    std::unique_ptr<TMemoryStream> m_stream;
    std::int32_t m_dataFormat = AL_FORMAT_VORBIS_EXT_VALUE;
    std::uint32_t m_frequency = 0;
};

// Read whole, but OpenAL here cannot play it.
class TSoundMP3 : public TSoundFile {
public:
    explicit TSoundMP3(TStream& stream);
    const char* ClassName() const override { return "TSoundMP3"; }
    // ESoundFormatNotSupportedByOpenAL "MP3 playing not supported".
    void PrepareOpenAL() override;
    const void* Data() const override { return m_data.empty() ? nullptr : m_data.data(); }
    std::uint32_t DataSize() const override { return static_cast<std::uint32_t>(m_data.size()); }
    std::int32_t DataFormat() const override { return AL_FORMAT_MP3_EXT_VALUE; }
    std::uint32_t Frequency() const override { return 0; }

private:
    std::vector<std::uint8_t> m_data;
};

// Uploads a sound file into an OpenAL buffer.
class TALSoundFile {
public:
    TALSoundFile(TSoundFile* file, bool ownsFile) : m_file(file), m_ownsFile(ownsFile) { }
    ~TALSoundFile();
    TALSoundFile(const TALSoundFile&) = delete;
    TALSoundFile& operator=(const TALSoundFile&) = delete;

    void Upload(std::uint32_t buffer);
    // Reads the URL into the buffer and gives its duration in seconds.
    static void alBufferDataFromFile(std::uint32_t buffer, const std::string& url, double& duration);

private:
    TSoundFile* m_file;
    bool m_ownsFile;
};
