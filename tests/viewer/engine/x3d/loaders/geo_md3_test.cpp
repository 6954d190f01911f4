#include "viewer/engine/x3d/loaders/geo_model.h"
#include "viewer/engine/x3d/loaders/md3_model.h"

#include "loader_test_support.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <memory>

using namespace loader_test;
using namespace x3d_test;

namespace {

using TTriangles = std::vector<std::array<std::uint32_t, 3>>;

TTriangles GeoTriangles(const std::string& text)
{
    TObject3DGEO model;
    model.Read(text);
    return model.Faces;
}

}  // namespace

TEST(GeoModel, VariantsGiveTheSameFanOfTriangles)
{
    struct TRow {
        const char* Name;
        std::string Text;
    };
    const TRow rows[] = {
        {"3DG1", "3DG1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n"},
        {"gour", "gour\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3 extra\n"},
        {"counted", "4 1 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 1 2 3 4\n"},
        {"counted with runs of blanks", "4   1\t4\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n0 1 0\r\n4 1 2 3 4\r\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(GeoTriangles(row.Text), (TTriangles{{0, 1, 2}, {0, 2, 3}}));
    }
}

TEST(GeoModel, BadPolygonLinesWarnAndAreSkipped)
{
    struct TRow {
        const char* Line;
        const char* Warning;
    };
    const TRow rows[] = {
        {"2 0 1", "Polygon with less than 3 vertexes"},
        {"", "Empty line"},
        {"5 0 1 2", "Not enough vertex indexes on line"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Warning);
        TWarningCapture warnings;
        // The empty line needs CR LF: a lone blank in LF text would stand alike.
        EXPECT_EQ(GeoTriangles(std::string("3DG1\n3\n0 0 0\n1 0 0\n1 1 0\n") + row.Line + "\n3 0 1 2\n"),
                  (TTriangles{{0, 1, 2}}));
        EXPECT_TRUE(HasMessage(warnings, row.Warning)) << ::testing::PrintToString(warnings.Messages());
    }
}

TEST(GeoModel, CountedFormCountsABlankLineAlikeInLfAndCrLf)
{
    // Two polygons are announced; the blank line is the first of them in either convention.
    const std::string lf = "3 2 6\n0 0 0\n1 0 0\n1 1 0\n\n3 1 2 3\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        TWarningCapture warnings;
        EXPECT_EQ(GeoTriangles(text), (TTriangles{{0, 1, 2}}));
        EXPECT_TRUE(HasMessage(warnings, "Empty line"));
    }
}

TEST(GeoModel, CountHintsBeyondTheFileAreNotReserved)
{
    // Absurd counts neither allocate nor loop for what the file does not hold.
    EXPECT_EQ(GeoTriangles("3 2000000000 2147483647\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n"), (TTriangles{{0, 1, 2}}));
    EXPECT_THROW(GeoTriangles("2000000000 1 2147483647\n0 0 0\n"), EConvertError);
    EXPECT_THROW(GeoTriangles("3DG1\n2000000000\n0 0 0\n"), EConvertError);
}

TEST(GeoModel, LoadGivesOneShapeOfTriangles)
{
    TScratchFolder folder;
    std::unique_ptr<TX3DRootNode> root(
        LoadModelFromUrl(folder.WriteFile("m.geo", "3DG1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n"), false, false));
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(Ints(FaceSet(shapes[0])->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
    EXPECT_NE(shapes[0]->GetMaterial(), nullptr);
    EXPECT_EQ(root->ForcedVersion.Major, 3);
}

// ---------------------------------------------------------------------------
// MD3

namespace {

struct TMd3Layout {
    std::int32_t Frames = 1;
    std::int32_t Vertexes = 3;
    std::int32_t Triangles = 1;
    std::int32_t Version = 15;
};

// A model of one surface whose vertex i of frame f is (64 (i + f), -128, 32).
std::string Md3File(const TMd3Layout& layout)
{
    TBytes surface;
    const std::int32_t trianglesAt = 108;
    const std::int32_t texCoordsAt = trianglesAt + 12 * layout.Triangles;
    const std::int32_t vertexesAt = texCoordsAt + 8 * layout.Vertexes;
    const std::int32_t end = vertexesAt + 8 * layout.Vertexes * layout.Frames;
    surface.Raw("IDP3").Fixed("body part", 64).I32(0).I32(layout.Frames).I32(0).I32(layout.Vertexes);
    surface.I32(layout.Triangles).I32(trianglesAt).I32(0).I32(texCoordsAt).I32(vertexesAt).I32(end);
    for (std::int32_t t = 0; t < layout.Triangles; ++t)
        surface.I32(0).I32(1).I32(2);
    for (std::int32_t v = 0; v < layout.Vertexes; ++v)
        surface.F32(0.25f).F32(0.75f);
    for (std::int32_t f = 0; f < layout.Frames; ++f)
        for (std::int32_t v = 0; v < layout.Vertexes; ++v)
            surface.I16(std::int16_t(64 * (v + f))).I16(-128).I16(32).I16(0);

    TBytes file;
    const std::int32_t framesAt = 108, surfacesAt = framesAt + 56 * layout.Frames;
    file.Raw("IDP3").I32(layout.Version).Fixed("head", 64).I32(0).I32(layout.Frames).I32(0).I32(1).I32(0);
    file.I32(framesAt).I32(framesAt).I32(surfacesAt).I32(surfacesAt + std::int32_t(surface.Data.size()));
    file.Raw(std::string(std::size_t(56 * layout.Frames), '\0')).Raw(surface.Data);
    return file.Data;
}

}  // namespace

TEST(Md3Model, FramesBecomeRootsAtThirtyPerSecond)
{
    TScratchFolder folder;
    const std::string path = folder.WriteFile("head.md3", Md3File({.Frames = 3}));
    TX3DNodeList roots(true);
    TSingleList times;
    std::int32_t scenesPerTime = 0;
    float epsilon = 1;
    bool loop = true, backwards = true;
    LoadModelSequence(path, false, roots, times, scenesPerTime, epsilon, loop, backwards);
    ASSERT_EQ(roots.Count(), 3);
    ASSERT_EQ(times.Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(times.Items(i), float(i) / 30);
    EXPECT_EQ(scenesPerTime, 30);
    EXPECT_FALSE(loop || backwards);

    // Frame 2, vertex 0: (128, -128, 32) / 64.
    auto* root = dynamic_cast<TX3DRootNode*>(roots[2]);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->NodeName, "head");
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->NodeName, "body_part");
    auto* coord = dynamic_cast<TCoordinateNode*>(FaceSet(shapes[0])->FdCoord->Value());
    EXPECT_EQ(Components(coord->FdPoint->Items().Get(0)), Components(TVector3Single{2, -2, 0.5f}));
    auto* texCoord = dynamic_cast<TTextureCoordinateNode*>(FaceSet(shapes[0])->FdTexCoord->Value());
    EXPECT_EQ(Components(texCoord->FdPoint->Items().Get(0)), Components(TVector2Single{0.25f, 0.25f}));
    // The camera after the shapes.
    EXPECT_EQ(root->FdChildren->Count(), 2);
}

TEST(Md3Model, FirstFrameVertexIsScaledBy64)
{
    TScratchFolder folder;
    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(folder.WriteFile("one.md3", Md3File({})), false, false));
    auto* coord = dynamic_cast<TCoordinateNode*>(FaceSet(Shapes(*root)[0])->FdCoord->Value());
    EXPECT_EQ(Components(coord->FdPoint->Items().Get(1)), Components(TVector3Single{1, -2, 0.5f}));
    EXPECT_EQ(Ints(FaceSet(Shapes(*root)[0])->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1}));
}

TEST(Md3Model, CountsAndOffsetsBeyondTheBytesFailCleanly)
{
    const std::string good = Md3File({});
    auto patched = [&](std::size_t offset, std::int32_t value) {
        std::string bytes = good;
        const std::string v = TBytes().I32(value).Data;
        bytes.replace(offset, 4, v);
        return bytes;
    };
    const std::size_t surface = 108 + 56;
    struct TRow {
        const char* Name;
        std::string Bytes;
        const char* Error;
    };
    const TRow rows[] = {
        {"identifier", "IDP4" + good.substr(4), "EInvalidMD3: Identifier of MD3 file must be \"IDP3\""},
        {"version", patched(4, 16), "EInvalidMD3: Only supported version of MD3 file is \"15\""},
        {"truncated header", good.substr(0, 50), "EReadError: "},
        {"frame count", patched(76, 0x7FFFFFFF), "EReadError: "},
        {"surface count", patched(84, 0x7FFFFFFF), "EReadError: "},
        {"surfaces offset", patched(100, -4000), "EReadError: "},
        {"triangle count", patched(surface + 84, 0x40000000), "EReadError: "},
        {"vertex count", patched(surface + 80, 0x7FFFFFFF), "EReadError: "},
        {"vertexes offset", patched(surface + 100, 0x7FFFFFF0), "EReadError: "},
        // Frames times vertexes times the record size exceeds 64 bits.
        {"vertex product",
         [&] {
             std::string bytes = patched(surface + 72, 0x7FFFFFFF);
             bytes.replace(surface + 80, 4, TBytes().I32(0x7FFFFFFF).Data);
             return bytes;
         }(),
         "EReadError: "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string error = ErrorText([&] { TObject3DMD3 model(row.Bytes, ""); });
        EXPECT_EQ(error.substr(0, std::string(row.Error).size()), row.Error) << error;
    }
    // A surface of fewer frames than the model.
    std::string twoFrames = Md3File({.Frames = 2});
    twoFrames.replace(108 + 2 * 56 + 72, 4, TBytes().I32(1).Data);
    EXPECT_EQ(ErrorText([&] { TObject3DMD3 model(twoFrames, ""); }),
              "EInvalidMD3: Surface frame count (1) is different than model's frame count (2)");
    // A name that fills its field without a zero byte stays within it.
    std::string unterminated = good;
    unterminated.replace(8, 64, std::string(64, 'n'));
    EXPECT_EQ(TObject3DMD3(unterminated, "").ModelName, std::string(64, 'n'));
}

TEST(Md3Model, SkinFileChoosesTheTexture)
{
    struct TRow {
        const char* Name;
        std::string Skin;
        std::vector<std::string> Files;
        std::string Texture;
    };
    const TRow rows[] = {
        {"tga named, jpg present", "body,models/players/body.tga\n", {"body.jpg"}, "body.jpg"},
        {"null skipped, name taken", "h_head,null\nbody,body.tga\n", {}, "body.tga"},
        {"null skipped, tga present", "h_head,null\nbody,body.tga\n", {"body.tga"}, "body.tga"},
        {"null skipped, jpg present", "h_head,null\nbody,body.tga\n", {"body.jpg"}, "body.jpg"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TScratchFolder folder;
        for (const std::string& file : row.Files)
            folder.WriteFile(file, "x");
        folder.WriteFile("head_default.skin", row.Skin);
        std::string texture;
        EXPECT_TRUE(FindMd3SkinTexture((folder.Path / "head.md3").string(), texture));
        EXPECT_EQ(texture, row.Texture);
    }
    // Without a skin file and a .jpg there is no texture, and the shapes get a material only.
    TScratchFolder folder;
    std::string texture;
    EXPECT_FALSE(FindMd3SkinTexture((folder.Path / "head.md3").string(), texture));
    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(folder.WriteFile("head.md3", Md3File({})), false, false));
    EXPECT_NE(Shapes(*root)[0]->GetMaterial(), nullptr);
    EXPECT_EQ(Shapes(*root)[0]->GetTexture(), nullptr);
}
