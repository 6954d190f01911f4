#include "tests/viewer/app/avi_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace avitest {
namespace {

class TWalker {
public:
    explicit TWalker(TAviFile& file) : f(file), b(file.Bytes) { }

    void Run()
    {
        std::uint64_t pos = 0;
        while (pos < b.size()) {
            Need(pos, 12);
            if (Id(pos) != "RIFF")
                Fail("no RIFF at " + std::to_string(pos));
            TRiff riff;
            riff.Start = pos;
            riff.Size = U32(pos + 4);
            riff.Form = Id(pos + 8);
            const std::uint64_t end = pos + 8 + riff.Size;
            if (end > b.size())
                Fail("RIFF " + std::to_string(f.Riffs.size()) + " runs past the file");
            if (f.Riffs.empty() ? riff.Form != "AVI " : riff.Form != "AVIX")
                Fail("RIFF form " + riff.Form);
            f.Riffs.push_back(riff);
            Children(pos + 12, end, "");
            pos = end + (riff.Size & 1);
        }
        if (f.Riffs.empty())
            Fail("empty file");
        CheckIndexes();
    }

private:
    [[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }
    void Need(std::uint64_t pos, std::uint64_t count)
    {
        if (pos + count > b.size())
            Fail("truncated at " + std::to_string(pos));
    }
    std::uint16_t U16(std::uint64_t p)
    {
        Need(p, 2);
        return static_cast<std::uint16_t>(b[p] | b[p + 1] << 8);
    }
    std::uint32_t U32(std::uint64_t p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }
    std::uint64_t U64(std::uint64_t p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }
    std::string Id(std::uint64_t p)
    {
        Need(p, 4);
        return std::string(reinterpret_cast<const char*>(&b[p]), 4);
    }

    void Children(std::uint64_t pos, std::uint64_t end, const std::string& list)
    {
        while (pos < end) {
            Need(pos, 8);
            const std::string id = Id(pos);
            const std::uint32_t size = U32(pos + 4);
            const std::uint64_t data = pos + 8;
            if (data + size > end)
                Fail("chunk " + id + " runs past its list");
            if (id == "LIST") {
                const std::string type = Id(data);
                if (type == "movi")
                    m_movi = data;
                Children(data + 4, data + size, type);
            } else {
                Chunk(id, data, size, list);
            }
            pos = data + size + (size & 1);
        }
        if (pos != end && pos != end + 1)
            Fail("list " + list + " does not end at its size");
    }

    void Chunk(const std::string& id, std::uint64_t p, std::uint32_t size, const std::string& list)
    {
        if (id == "avih") {
            f.MicroSecPerFrame = U32(p);
            f.MainTotalFrames = U32(p + 16);
            f.Streams = U32(p + 24);
            f.Width = U32(p + 32);
            f.Height = U32(p + 36);
        } else if (id == "strh") {
            f.StreamType = Id(p);
            f.Handler = Id(p + 4);
            f.Scale = U32(p + 20);
            f.Rate = U32(p + 24);
            f.Length = U32(p + 32);
            f.Quality = U32(p + 40);
        } else if (id == "strf") {
            if (size < 40 || U32(p) != 40)
                Fail("strf is not a 40-byte bitmap header");
            f.BitmapWidth = U32(p + 4);
            f.BitmapHeight = U32(p + 8);
            f.BitCount = U16(p + 14);
            f.Compression = Id(p + 16);
            f.ImageSize = U32(p + 20);
        } else if (id == "strn") {
            f.StreamName = std::string(reinterpret_cast<const char*>(&b[p]));
        } else if (id == "indx") {
            if (U16(p) != 4 || b[p + 3] != 0)
                Fail("indx is not a super index");
            const std::uint32_t used = U32(p + 4);
            if (24 + 16ull * used > size)
                Fail("indx lists more than it holds");
            for (std::uint32_t i = 0; i < used; ++i)
                f.SuperIndex.push_back({U64(p + 24 + 16 * i), U32(p + 32 + 16 * i), U32(p + 36 + 16 * i)});
        } else if (id == "dmlh") {
            f.OpenDmlTotalFrames = U32(p);
        } else if (id == "idx1") {
            if (f.Riffs.size() != 1)
                Fail("idx1 outside the first RIFF");
            f.HasIdx1 = true;
            for (std::uint64_t e = p; e + 16 <= p + size; e += 16) {
                f.Idx1Flags.push_back(U32(e + 4));
                f.Idx1.push_back({m_movi + U32(e + 8) + 8, U32(e + 12)});
                if (Id(e) != f.FrameChunkId)
                    Fail("idx1 names chunk " + Id(e));
            }
        } else if (id == "ix00") {
            TRiff& riff = f.Riffs.back();
            if (U16(p) != 2 || b[p + 3] != 1)
                Fail("ix00 is not a standard index");
            const std::uint32_t used = U32(p + 4);
            if (24 + 8ull * used > size)
                Fail("ix00 lists more than it holds");
            const std::uint64_t base = U64(p + 12);
            riff.HasStandardIndex = true;
            for (std::uint32_t i = 0; i < used; ++i)
                riff.StandardIndex.push_back({base + U32(p + 24 + 8 * i), U32(p + 28 + 8 * i) & 0x7FFFFFFF});
            m_standardIndexes.push_back({p - 8, size + 8, used});
        } else if (list == "movi" && (id == "00dc" || id == "00db")) {
            if (f.FrameChunkId.empty())
                f.FrameChunkId = id;
            if (id != f.FrameChunkId)
                Fail("frames of two kinds");
            f.Riffs.back().Frames.push_back({p, size});
        }
    }

    static bool Same(const std::vector<TChunkPlace>& a, const std::vector<TChunkPlace>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].Data != b[i].Data || a[i].Size != b[i].Size)
                return false;
        return true;
    }

    void CheckIndexes()
    {
        if (f.HasIdx1 && !Same(f.Idx1, f.Riffs.front().Frames))
            Fail("idx1 does not list the first RIFF's frames");
        for (std::size_t i = 0; i < f.Riffs.size(); ++i)
            if (f.Riffs[i].HasStandardIndex && !Same(f.Riffs[i].StandardIndex, f.Riffs[i].Frames))
                Fail("ix00 of RIFF " + std::to_string(i) + " does not list its frames");
        if (!f.SuperIndex.empty()) {
            if (f.SuperIndex.size() != m_standardIndexes.size())
                Fail("indx and ix00 counts differ");
            for (std::size_t i = 0; i < f.SuperIndex.size(); ++i)
                if (f.SuperIndex[i].Offset != m_standardIndexes[i].Offset
                    || f.SuperIndex[i].Size != m_standardIndexes[i].Size
                    || f.SuperIndex[i].Duration != m_standardIndexes[i].Duration)
                    Fail("indx entry " + std::to_string(i) + " does not point at its ix00");
        }
    }

    TAviFile& f;
    const std::vector<std::uint8_t>& b;
    std::uint64_t m_movi = 0;
    std::vector<TSuperIndexEntry> m_standardIndexes;
};

}  // namespace

std::vector<TChunkPlace> TAviFile::AllFrames() const
{
    std::vector<TChunkPlace> all;
    for (const TRiff& riff : Riffs)
        all.insert(all.end(), riff.Frames.begin(), riff.Frames.end());
    return all;
}

std::vector<std::uint8_t> TAviFile::Frame(const TChunkPlace& place) const
{
    return std::vector<std::uint8_t>(Bytes.begin() + static_cast<std::ptrdiff_t>(place.Data),
                                     Bytes.begin() + static_cast<std::ptrdiff_t>(place.Data + place.Size));
}

TAviFile ReadAvi(const std::filesystem::path& path)
{
    TAviFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.Error = "cannot open " + path.string();
        return file;
    }
    file.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    try {
        TWalker(file).Run();
    } catch (const std::exception& e) {
        file.Error = e.what();
    }
    return file;
}

}  // namespace avitest
