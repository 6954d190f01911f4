// A small AVI reader for the tests: walks the RIFF structure of a movie,
// checks that every size fits the file and that both indexes point at the
// frames, and keeps the header fields and the frames' places.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace avitest {

struct TChunkPlace {
    std::uint64_t Data = 0;  // of the chunk's bytes in the file
    std::uint32_t Size = 0;
};

struct TRiff {
    std::string Form;
    std::uint64_t Start = 0;
    std::uint32_t Size = 0;
    std::vector<TChunkPlace> Frames;
    // The frames the RIFF's standard index lists, as places in the file.
    std::vector<TChunkPlace> StandardIndex;
    bool HasStandardIndex = false;
};

struct TSuperIndexEntry {
    std::uint64_t Offset = 0;
    std::uint32_t Size = 0, Duration = 0;
};

struct TAviFile {
    // Empty when the structure is sound.
    std::string Error;
    std::vector<std::uint8_t> Bytes;
    std::vector<TRiff> Riffs;
    std::uint32_t MicroSecPerFrame = 0, MainTotalFrames = 0, Streams = 0, Width = 0, Height = 0;
    std::string StreamType, Handler, StreamName, FrameChunkId;
    std::uint32_t Scale = 0, Rate = 0, Length = 0, Quality = 0;
    std::uint32_t BitmapWidth = 0, BitmapHeight = 0, BitCount = 0, ImageSize = 0;
    std::string Compression;
    bool HasIdx1 = false;
    // idx1 entries resolved to places in the file.
    std::vector<TChunkPlace> Idx1;
    std::vector<std::uint32_t> Idx1Flags;
    std::vector<TSuperIndexEntry> SuperIndex;
    std::uint32_t OpenDmlTotalFrames = 0;

    std::vector<TChunkPlace> AllFrames() const;
    std::vector<std::uint8_t> Frame(const TChunkPlace& place) const;
};

TAviFile ReadAvi(const std::filesystem::path& path);

}  // namespace avitest
