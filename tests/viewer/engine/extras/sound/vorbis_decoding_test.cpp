#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include "sound_test_support.h"

#include "viewer/engine/base/streams.h"

#include <AL/al.h>

#include <fstream>
#include <iterator>

using namespace sound_test;

namespace {

std::unique_ptr<TMemoryStream> FileStream(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

}  // namespace

TEST(VorbisDecode, ToneDecodesToSixteenBitPcm)
{
    const struct {
        const char* file;
        std::int32_t format;
        std::int64_t size;
    } rows[] = {{"tone_mono_22050.ogg", AL_FORMAT_MONO16, 44100}, {"tone_stereo_22050.ogg", AL_FORMAT_STEREO16, 88200}};
    ASSERT_TRUE(VorbisFileInited);
    for (const auto& row : rows) {
        auto ogg = FileStream(SoundData(row.file));
        std::int32_t format = 0;
        std::uint32_t frequency = 0;
        auto pcm = VorbisDecode(*ogg, format, frequency);
        EXPECT_EQ(format, row.format) << row.file;
        EXPECT_EQ(frequency, 22050u) << row.file;
        EXPECT_EQ(pcm->Size(), row.size) << row.file;
        // A real tone, not silence.
        auto* samples = reinterpret_cast<const std::int16_t*>(pcm->Memory());
        std::int16_t peak = 0;
        for (std::int64_t i = 0; i < pcm->Size() / 2; ++i)
            peak = std::max<std::int16_t>(peak, samples[i]);
        EXPECT_GT(peak, 8000) << row.file;
    }
}

TEST(VorbisDecode, DecodedSizeIsCapped)
{
    auto ogg = FileStream(SoundData("tone_mono_22050.ogg"));
    std::int32_t format = 0;
    std::uint32_t frequency = 0;
    EXPECT_THROW(VorbisDecode(*ogg, format, frequency, 40000), EVorbisLoadError);
    EXPECT_EQ(VorbisDecodedSizeLimit, 256 * 1024 * 1024);
}

TEST(VorbisDecode, GarbageIsNotRecognized)
{
    TMemoryStream garbage;
    std::string text(5000, 'x');
    garbage.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    garbage.SetPosition(0);
    std::int32_t format = 0;
    std::uint32_t frequency = 0;
    try {
        VorbisDecode(garbage, format, frequency);
        FAIL() << "garbage decoded";
    } catch (const EVorbisFileError& e) {
        EXPECT_EQ(e.Message(),
                  "VorbisFile error -132 at \"ov_open_callbacks\": The given file/data was not recognized as Ogg "
                  "Vorbis data");
    }
}

TEST(VorbisDecode, ErrorCodesHaveTheirTexts)
{
    EXPECT_STREQ(VorbisErrorText(-135), "(unknown vorbisfile error code)");
    EXPECT_STREQ(VorbisErrorText(-138), "The given stream is not seekable");
    EXPECT_NO_THROW(CheckVorbisFile(0, "ov_read"));
    EXPECT_THROW(CheckVorbisFile(-3, "ov_read"), EVorbisFileError);
}

TEST(VorbisDecode, SeekCallbackReportsFailureInsteadOfRaising)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(VorbisDecoder_seek_func(&stream, 2, 0), 0);
    EXPECT_EQ(VorbisDecoder_tell_func(&stream), 2);
    EXPECT_EQ(VorbisDecoder_seek_func(&stream, -1, 2), 0);
    EXPECT_EQ(VorbisDecoder_tell_func(&stream), 5);
    EXPECT_EQ(VorbisDecoder_seek_func(&stream, 0, 7), -1);
    char buffer[8];
    stream.SetPosition(0);
    EXPECT_EQ(VorbisDecoder_read_func(buffer, 4, 2, &stream), 1u) << "whole elements only";
    EXPECT_EQ(VorbisDecoder_read_func(buffer, 0, 2, &stream), 0u);
}

// A missing library, and a library of another kind in its place (zlib's,
// which has none of vorbisfile's functions and once ended the program).
TEST(VorbisDecode, MissingLibraryFailsClearly)
{
    for (const char* library : {"libmirvale-no-such-vorbisfile.so", "libz.so.1"}) {
        SCOPED_TRACE(library);
        VorbisFileLibraryName = library;
        VorbisFileInitialization();
        EXPECT_FALSE(VorbisFileInited);
        auto ogg = FileStream(SoundData("tone_mono_22050.ogg"));
        std::int32_t format = 0;
        std::uint32_t frequency = 0;
        try {
            VorbisDecode(*ogg, format, frequency);
            ADD_FAILURE() << "decoded without the library";
        } catch (const EVorbisLoadError& e) {
            EXPECT_EQ(e.Message(), "vorbisfile library is not available, cannot decode OggVorbis file");
        }
    }
    VorbisFileLibraryName = "libvorbisfile.so.3";
    VorbisFileInitialization();
    EXPECT_TRUE(VorbisFileInited);
}
