// Helpers of the sound tests: captured warnings, a scratch folder, WAV
// files built byte by byte, and OpenAL on its null (silent) device.
#pragma once

#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/sound/openal_binding.h"
#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sound_test {

struct TWarning {
    int Kind;
    std::string Category;
    std::string Message;
};

class TWarningCapture {
public:
    TWarningCapture() : m_previous(SetOnWarning(&Handler)) { Warnings().clear(); }
    ~TWarningCapture() { SetOnWarning(m_previous); }
    static std::vector<TWarning>& Warnings()
    {
        static std::vector<TWarning> warnings;
        return warnings;
    }

private:
    static void Handler(int kind, const std::string& category, const std::string& message)
    {
        Warnings().push_back({kind, category, message});
    }
    TWarningProc m_previous;
};

// A private folder removed with the object.
class TScratchFolder {
public:
    TScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirvale-sound-XXXXXX").string();
        Path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TScratchFolder() { std::filesystem::remove_all(Path); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::string file = Path + "/" + name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string Path;
};

// A RIFF WAVE file put together chunk by chunk; the RIFF length is right
// unless set.
class TWavBuilder {
public:
    TWavBuilder& Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     std::uint32_t length = 16)
    {
        std::vector<std::uint8_t> body;
        Put16(body, tag);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * channels * bits / 8);
        Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
        Put16(body, bits);
        body.resize(length);
        return Chunk("fmt ", body);
    }
    TWavBuilder& Data(const std::vector<std::uint8_t>& samples) { return Chunk("data", samples); }
    TWavBuilder& Chunk(const char* id, const std::vector<std::uint8_t>& body)
    {
        m_chunks.insert(m_chunks.end(), id, id + 4);
        Put32(m_chunks, static_cast<std::uint32_t>(body.size()));
        m_chunks.insert(m_chunks.end(), body.begin(), body.end());
        if (body.size() % 2)
            m_chunks.push_back(0);
        return *this;
    }
    // A chunk header claiming more bytes than follow.
    TWavBuilder& ChunkHeader(const char* id, std::uint32_t length)
    {
        m_chunks.insert(m_chunks.end(), id, id + 4);
        Put32(m_chunks, length);
        return *this;
    }
    TWavBuilder& RiffLength(std::uint32_t length)
    {
        m_riffLength = length;
        m_riffLengthSet = true;
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
        Put32(file, m_riffLengthSet ? m_riffLength : static_cast<std::uint32_t>(m_chunks.size() + 4));
        file.insert(file.end(), {'W', 'A', 'V', 'E'});
        file.insert(file.end(), m_chunks.begin(), m_chunks.end());
        return file;
    }

    static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x)
    {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    }

private:
    std::vector<std::uint8_t> m_chunks;
    std::uint32_t m_riffLength = 0;
    bool m_riffLengthSet = false;
};

// Mono 16-bit samples of a sine tone.
inline std::vector<std::uint8_t> Tone16(double frequency, std::uint32_t rate, std::uint32_t frames)
{
    std::vector<std::uint8_t> samples;
    for (std::uint32_t i = 0; i < frames; ++i)
        TWavBuilder::Put16(
            samples,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * frequency * i / rate))));
    return samples;
}

inline std::string SoundData(const std::string& name)
{
    return std::string(MIRVALE_TEST_DATA_DIR).append("/sound/").append(name);
}

// OpenAL Soft with only its null back end, loaded afresh.
inline void UseNullAudioDevice()
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    OpenALLibraryName = "libopenal.so.1";
    OpenALInitialization();
}

}  // namespace sound_test
