// IPLab: a small header, then one 16-bit little-endian gray sample per
// pixel from byte 2120 on, rows top-down.
#include "viewer/engine/base/image_codecs.h"

#include "viewer/engine/base/image_io.h"

#include <vector>

namespace {

constexpr std::int64_t IPLabSkippedBytes = 2105;

}  // namespace

std::unique_ptr<TZidariImage> LoadIPLab(TStream& stream, const TImageClasses&)
{
    std::uint8_t header[15];
    stream.ReadBuffer(header, sizeof header);
    Check(header[4] == 0, "IPLab file format should be 0");
    Check(GetLE16(header + 5) == 6, "IPLab file typeflag not supported");
    const std::uint32_t w = GetLE32(header + 7);
    const std::uint32_t h = GetLE32(header + 11);
    stream.Seek(IPLabSkippedBytes, TSeekOrigin::soCurrent);
    const std::uint64_t needed = std::uint64_t(w) * h * 2;
    Check(ImageDataFits(stream, needed, std::uint64_t(w) * h * 3),
          Format("IPLab image of %d x %d does not fit in the file", {w, h}));

    auto image = std::make_unique<TRGBImage>(w, h, 1);
    std::vector<std::uint8_t> row(image->IsNull() ? 0 : static_cast<std::size_t>(2 * std::uint64_t(w)));
    for (std::uint32_t i = 0; i < (w ? h : 0); ++i) {
        stream.ReadBuffer(row.data(), static_cast<std::int64_t>(row.size()));
        TVector3Byte* out = image->RowPtr(h - 1 - i);
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t v = row[2 * x + 1];
            out[x] = {{v, v, v}};
        }
    }
    return image;
}
