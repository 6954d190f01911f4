#include "viewer/engine/extras/sound/sound_file.h"

#include "sound_test_support.h"
#include "tests/platform/irregular_entries.h"

#include "viewer/engine/base/streams.h"

using namespace sound_test;

namespace {

std::unique_ptr<TSoundWAV> ReadWav(const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    return std::make_unique<TSoundWAV>(stream);
}

std::string WavError(const std::vector<std::uint8_t>& bytes)
{
    try {
        ReadWav(bytes);
    } catch (const EInvalidWAV& e) {
        return e.Message();
    }
    return "(loaded)";
}

}  // namespace

TEST(SoundWAV, EightBitStereoGivesFormatRateAndDuration)
{
    auto wav = ReadWav(TWavBuilder().Fmt(1, 2, 11025, 8).Data(std::vector<std::uint8_t>(4410, 128)).Bytes());
    EXPECT_EQ(ALDataFormatToStr(wav->DataFormat()), "stereo 8");
    EXPECT_EQ(wav->Frequency(), 11025u);
    EXPECT_EQ(wav->DataSize(), 4410u);
    EXPECT_DOUBLE_EQ(wav->Duration(), 4410.0 / (2 * 11025));
}

TEST(SoundWAV, FormatFollowsChannelsAndBits)
{
    const struct {
        std::uint16_t channels, bits;
        const char* format;
    } rows[] = {{1, 8, "mono 8"}, {1, 16, "mono 16"}, {2, 16, "stereo 16"}, {1, 24, "mono 16"}};
    for (const auto& row : rows) {
        auto wav = ReadWav(TWavBuilder().Fmt(1, row.channels, 8000, row.bits).Data({1, 2, 3, 4}).Bytes());
        EXPECT_EQ(ALDataFormatToStr(wav->DataFormat()), row.format) << row.channels << " " << row.bits;
    }
}

TEST(SoundWAV, RiffLengthEqualToFileSizeLoadsWithWarning)
{
    TWavBuilder builder;
    builder.Fmt(1, 1, 8000, 16).Data({1, 2, 3, 4});
    std::vector<std::uint8_t> bytes = builder.Bytes();
    bytes = builder.RiffLength(static_cast<std::uint32_t>(bytes.size())).Bytes();
    TWarningCapture warnings;
    auto wav = ReadWav(bytes);
    EXPECT_EQ(wav->DataSize(), 4u);
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Kind, wtMajor);
    EXPECT_EQ(warnings.Warnings()[0].Category, "WAV");
    EXPECT_EQ(warnings.Warnings()[0].Message.rfind("WAV file is invalid (Riff.Header.Len equals Stream.Size", 0), 0u);
}

TEST(SoundWAV, OddChunksArePaddedAndUnknownChunksSkipped)
{
    auto wav = ReadWav(TWavBuilder().Chunk("LIST", {9, 9, 9}).Fmt(1, 1, 8000, 8, 19).Data({7, 8, 9}).Bytes());
    EXPECT_EQ(wav->DataSize(), 3u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(wav->Data())[2], 9);
    EXPECT_EQ(wav->Frequency(), 8000u);
}

TEST(SoundWAV, DamagedFilesRaiseInvalidWAV)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } rows[] = {
        {"two data chunks", TWavBuilder().Fmt(1, 1, 8000, 8).Data({1, 2}).Data({3, 4}).Bytes(),
         "WAV file must not contain mulitple data chunks"},
        {"float samples", TWavBuilder().Fmt(3, 1, 8000, 32).Data({1, 2, 3, 4}).Bytes(),
         "Loading WAV files not in PCM format not implemented"},
        {"three channels", TWavBuilder().Fmt(1, 3, 8000, 8).Data({1, 2, 3}).Bytes(),
         "Only WAV files with 1 or 2 channels are allowed"},
        {"not RIFF",
         {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "WAV file must start with RIFF....WAVE signature"},
        {"short fmt", TWavBuilder().Fmt(1, 1, 8000, 8, 14).Data({1, 2}).Bytes(),
         "WAV file \"fmt \" chunk is shorter than 16 bytes"},
        {"data past the end", TWavBuilder().Fmt(1, 1, 8000, 8).ChunkHeader("data", 0xFFFFFFF0u).Bytes(),
         "WAV file chunk goes past the end of the file"},
        {"skipped chunk past the end", TWavBuilder().Fmt(1, 1, 8000, 8).ChunkHeader("junk", 100).Bytes(),
         "WAV file chunk goes past the end of the file"},
        {"no fmt chunk", TWavBuilder().Data({1, 2}).Bytes(), "WAV file has no \"fmt \" chunk"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WavError(row.bytes), row.message) << row.what;
}

TEST(SoundWAV, ChunkHeaderCutByTheFileEndIsInvalid)
{
    std::vector<std::uint8_t> bytes = TWavBuilder().Fmt(1, 1, 8000, 8).Data({1, 2}).RiffLength(1000).Bytes();
    bytes.insert(bytes.end(), {'j', 'u', 'n'});
    EXPECT_EQ(WavError(bytes), "WAV file chunk header goes past the end of the file");
}

TEST(SoundFile, DurationIsMinusOneWithoutRateOrForCompressedData)
{
    auto wav = ReadWav(TWavBuilder().Fmt(1, 1, 0, 16).Data({1, 2}).Bytes());
    EXPECT_EQ(wav->Duration(), -1.0);
    EXPECT_THROW(ALDataFormatToStr(0), EInternalError);
    EXPECT_EQ(ALDataFormatToStr(AL_FORMAT_VORBIS_EXT_VALUE), "ogg vorbis");
}

TEST(SoundFile, ReaderIsChosenByMimeType)
{
    TScratchFolder folder;
    TWarningCapture warnings;
    auto mp3 = TSoundFile::CreateFromFile(folder.Write("a.mp3", {0xFF, 0xFB, 0x90, 0x00, 1, 2}));
    EXPECT_STREQ(mp3->ClassName(), "TSoundMP3");
    EXPECT_EQ(mp3->DataSize(), 6u);
    try {
        mp3->PrepareOpenAL();
        FAIL() << "MP3 must not reach OpenAL";
    } catch (const ESoundFormatNotSupportedByOpenAL& e) {
        EXPECT_EQ(e.Message(), "MP3 playing not supported");
    }

    auto wav = TSoundFile::CreateFromFile(folder.Write("a.wav", TWavBuilder().Fmt(1, 1, 8000, 8).Data({1}).Bytes()));
    EXPECT_STREQ(wav->ClassName(), "TSoundWAV");
    auto ogg = TSoundFile::CreateFromFile(SoundData("tone_mono_22050.ogg"));
    EXPECT_STREQ(ogg->ClassName(), "TSoundOggVorbis");
    EXPECT_EQ(ogg->DataFormat(), AL_FORMAT_VORBIS_EXT_VALUE);
    EXPECT_TRUE(warnings.Warnings().empty());

    try {
        TSoundFile::CreateFromFile(folder.Write("a.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}));
        FAIL() << "a MIDI file is no WAV";
    } catch (const EInvalidWAV& e) {
        EXPECT_EQ(e.Message(), "WAV file must start with RIFF....WAVE signature");
    }
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "Audio");
    EXPECT_EQ(warnings.Warnings()[0].Message,
              "Not recognized MIME type for sound file \"audio/midi\", trying to load it as wav");
}

TEST(SoundFile, ShortReadNamesTheURL)
{
    TScratchFolder folder;
    std::string file = folder.Write("short.wav", {'R', 'I', 'F', 'F', 4});
    try {
        TSoundFile::CreateFromFile(file);
        FAIL() << "a cut header must fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().rfind("Error while reading URL \"", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("short.wav\": "), std::string::npos) << e.Message();
    }
}

// A sound file a scene names that is a pipe would keep its reading waiting
// for good; no entry that is no regular file is opened.
TEST(SoundFile, EntriesThatAreNoRegularFilesAreRefusedWithoutWaiting)
{
    TScratchFolder folder;
    mirvale_test::IrregularEntries entries(folder.Path, ".wav");
    for (const mirvale_test::SIrregularEntry& entry : entries.All()) {
        SCOPED_TRACE(entry.kind);
        EXPECT_THROW(TSoundFile::CreateFromFile(entry.path), EFOpenError);
    }
    EXPECT_FALSE(entries.PipeWasOpened());
}
