#include "viewer/engine/x3d/loaders/geo_model.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <memory>

namespace {

void Warn(const std::string& message)
{
    OnWarning(wtMinor, "GEO", message);
}

}  // namespace

TObject3DGEO::TObject3DGEO(const std::string& url)
{
    Read(ReadURLText(url, soText));
}

void TObject3DGEO::Read(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitTextLines(text);
    std::size_t next = 0;
    auto nextLine = [&]() -> std::string_view { return next < lines.size() ? lines[next++] : std::string_view(); };
    auto remaining = [&]() { return std::int64_t(lines.size() - next); };

    const std::string first = TrimControl(nextLine());
    const bool oneBased = !(SameTextAscii(first, "3DG1") || SameTextAscii(first, "GOUR"));
    std::int32_t vertexCount = 0, polygonCount = -1;
    if (!oneBased) {
        vertexCount = StrToInt(TrimControl(nextLine()));
    } else {
        std::int32_t corners = 0;
        DeFormat(first, "%d %d %d", {&vertexCount, &polygonCount, &corners}, false, true);
        // A capacity hint only, and only when the file could hold that many triangles.
        const std::int64_t triangles = std::int64_t(corners) - 2 * std::int64_t(polygonCount);
        if (triangles > 0 && triangles <= std::int64_t(text.size()))
            Faces.reserve(std::size_t(triangles));
    }

    if (vertexCount > 0 && vertexCount <= remaining())
        Vertices.SetCapacity(Vertices.Count() + vertexCount);
    for (std::int32_t i = 0; i < vertexCount; ++i)
        Vertices.Add(Vector3SingleFromStr(nextLine()));

    if (oneBased) {
        for (std::int32_t i = 0; i < polygonCount && remaining() > 0; ++i)
            ReadPolygon(nextLine(), true);
    } else {
        while (remaining() > 0)
            ReadPolygon(nextLine(), false);
    }
}

void TObject3DGEO::ReadPolygon(std::string_view line, bool oneBased)
{
    static const TSetOfChars separators = TSetOfChars::FromString(" \t\r\n");
    std::vector<std::string> tokens;
    int seek = 1;
    for (std::string token = NextToken(line, seek, separators); !token.empty();
         token = NextToken(line, seek, separators))
        tokens.push_back(std::move(token));
    if (tokens.empty())
        return Warn("Empty line");
    const std::int32_t count = StrToInt(tokens[0]);
    if (count < 3)
        return Warn("Polygon with less than 3 vertexes");
    if (std::int64_t(tokens.size()) - 1 < count)
        return Warn("Not enough vertex indexes on line");

    const std::uint32_t shift = oneBased ? 1 : 0;
    auto index = [&](std::int32_t k) { return std::uint32_t(StrToInt(tokens[std::size_t(k)])) - shift; };
    const std::uint32_t first = index(1);
    std::uint32_t previous = index(3);
    Faces.push_back({first, index(2), previous});
    for (std::int32_t k = 4; k <= count; ++k) {
        const std::uint32_t current = index(k);
        Faces.push_back({first, previous, current});
        previous = current;
    }
}

TX3DRootNode* LoadGEO(const std::string& url)
{
    const std::string baseUrl = AbsoluteURI(url);
    const TObject3DGEO model(url);

    auto root = std::make_unique<TX3DRootNode>("", baseUrl);
    root->VersionForced = true;
    root->ForcedVersion = {3, 2};
    auto* shape = new TShapeNode("", baseUrl);
    root->FdChildren->Add(shape);
    shape->SetMaterial(new TMaterialNode("", baseUrl));

    auto* faceSet = new TIndexedFaceSetNode("", baseUrl);
    shape->FdGeometry->SetValue(faceSet);
    faceSet->FdCreaseAngle->SetValue(0.5f);
    faceSet->FdSolid->SetValue(false);
    TLongIntList& coordIndex = faceSet->FdCoordIndex->Items();
    for (const auto& face : model.Faces) {
        for (std::uint32_t index : face)
            coordIndex.Add(std::int32_t(index));
        coordIndex.Add(-1);
    }
    auto* coord = new TCoordinateNode("", baseUrl);
    faceSet->FdCoord->SetValue(coord);
    coord->FdPoint->SetItems(model.Vertices);
    return root.release();
}
