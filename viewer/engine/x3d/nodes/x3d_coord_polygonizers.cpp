#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"

#include <algorithm>
#include <array>
#include <vector>

void TCoordRangePolygonizer::Polygonize(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state)
{
    node.MakeCoordRanges(state, [this](std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) {
        HandleRange(rangeNumber, beginIndex, endIndex);
    });
}

void TTriangleFanSetPolygonizer::HandleRange(std::uint32_t, std::int32_t beginIndex, std::int32_t endIndex)
{
    for (std::int32_t a = beginIndex; a + 2 < endIndex; ++a) {
        const std::array<std::uint32_t, 3> triangle{std::uint32_t(beginIndex), std::uint32_t(a + 1),
                                                    std::uint32_t(a + 2)};
        PolygonHandler(triangle);
    }
}

void TTriangleStripSetPolygonizer::HandleRange(std::uint32_t, std::int32_t beginIndex, std::int32_t endIndex)
{
    bool flip = false;
    for (std::int32_t a = beginIndex; a + 2 < endIndex; ++a) {
        const auto first = std::uint32_t(flip ? a + 1 : a);
        const auto second = std::uint32_t(flip ? a : a + 1);
        const std::array<std::uint32_t, 3> triangle{first, second, std::uint32_t(a + 2)};
        PolygonHandler(triangle);
        flip = !flip;
    }
}

void TIndexedFaceSetPolygonizer::HandleRange(std::uint32_t, std::int32_t beginIndex, std::int32_t endIndex)
{
    std::vector<std::uint32_t> polygon;
    polygon.reserve(static_cast<std::size_t>(endIndex - beginIndex));
    for (std::int32_t i = beginIndex; i < endIndex; ++i)
        polygon.push_back(static_cast<std::uint32_t>(i));
    PolygonHandler(polygon);
}

std::uint32_t IndexRangesTrianglesCount(const TLongIntList& index)
{
    std::uint32_t result = 0;
    std::uint32_t rangeLength = 0;
    for (std::int32_t i = 0; i < index.Count(); ++i) {
        if (index.L()[i] == -1) {
            if (rangeLength >= 3)
                result += rangeLength - 2;
            rangeLength = 0;
        } else {
            ++rangeLength;
        }
    }
    if (rangeLength >= 3)
        result += rangeLength - 2;
    return result;
}

std::uint32_t RangeCountsTrianglesCount(const TLongIntList& counts, std::int32_t coordCount)
{
    // The ranges that splitting the coordinates hands on: a negative count is
    // an empty range, and none past the first that runs out of coordinates.
    std::uint32_t result = 0;
    std::int64_t end = 0;
    for (std::int32_t i = 0; i < counts.Count(); ++i) {
        const std::int32_t count = std::max<std::int32_t>(counts.L()[i], 0);
        end += count;
        if (end > coordCount)
            break;
        if (count > 2)
            result += static_cast<std::uint32_t>(count - 2);
    }
    return result;
}

void ReportConsecutiveGroups(std::int32_t count, std::int32_t groupSize, const TIndexedPolygonHandler& handler)
{
    std::vector<std::uint32_t> group(static_cast<std::size_t>(groupSize));
    for (std::int32_t first = 0; first + groupSize <= count; first += groupSize) {
        for (std::int32_t k = 0; k < groupSize; ++k)
            group[static_cast<std::size_t>(k)] = std::uint32_t(first + k);
        handler(group);
    }
}
