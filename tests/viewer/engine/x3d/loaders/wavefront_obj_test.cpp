#include "viewer/engine/x3d/loaders/wavefront_obj.h"

#include "loader_test_support.h"
#include "tests/test_time.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace loader_test;
using namespace x3d_test;

namespace {

class WavefrontObjTest : public ::testing::Test {
protected:
    std::unique_ptr<TX3DRootNode> Load(const std::string& obj, const std::string& mtl = "")
    {
        if (!mtl.empty())
            folder.WriteFile("model.mtl", mtl);
        return std::unique_ptr<TX3DRootNode>(LoadModelFromUrl(folder.WriteFile("model.obj", obj), false, false));
    }
    std::string LoadError(const std::string& obj, const std::string& mtl = "")
    {
        return ErrorText([&] { Load(obj, mtl); });
    }

    TWarningCapture warnings;
    TScratchFolder folder;
};

const char* const Quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

}  // namespace

TEST_F(WavefrontObjTest, PolygonBecomesAFanOfTrianglesInOneShape)
{
    auto root = Load(std::string(Quad) + "f 1 2 3 4\n");
    EXPECT_TRUE(root->VersionForced);
    EXPECT_EQ(root->ForcedVersion.Major, 3);
    EXPECT_EQ(root->ForcedVersion.Minor, 2);
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);
    TIndexedFaceSetNode* faces = FaceSet(shapes[0]);
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(Ints(faces->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
    EXPECT_TRUE(faces->FdTexCoordIndex->Items().Count() == 0 && faces->FdNormalIndex->Items().Count() == 0);
    EXPECT_EQ(faces->FdTexCoord->Value(), nullptr);
    EXPECT_FALSE(faces->FdSolid->Value());
    EXPECT_FLOAT_EQ(faces->FdCreaseAngle->Value(), 0.5f);
    auto* coord = dynamic_cast<TCoordinateNode*>(faces->FdCoord->Value());
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->NodeName, "ObjCoordinates");
    EXPECT_EQ(coord->FdPoint->Count(), 4);
    // Without a material the shape still shows a default one.
    ASSERT_NE(shapes[0]->GetMaterial(), nullptr);
}

TEST_F(WavefrontObjTest, FacesOfOtherIndexKindsStartANewShape)
{
    auto root = Load(std::string(Quad) + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\nf 1 3 4\n");
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 2u);
    TIndexedFaceSetNode* first = FaceSet(shapes[0]);
    EXPECT_EQ(Ints(first->FdTexCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(Ints(first->FdNormalIndex->Items()), (std::vector<std::int32_t>{0, 0, 0, -1}));
    EXPECT_NE(first->FdNormal->Value(), nullptr);
    TIndexedFaceSetNode* second = FaceSet(shapes[1]);
    EXPECT_EQ(Ints(second->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 2, 3, -1}));
    EXPECT_EQ(second->FdTexCoord->Value(), nullptr);
    EXPECT_EQ(second->FdNormal->Value(), nullptr);
    // Both share the one coordinate node.
    EXPECT_EQ(first->FdCoord->Value(), second->FdCoord->Value());
}

TEST_F(WavefrontObjTest, IndexesCountFromOneOrBackFromTheEnd)
{
    struct TRow {
        const char* Face;
        std::vector<std::int32_t> CoordIndex;
    };
    const TRow rows[] = {
        {"f -1 -2 -3", {3, 2, 1, -1}},
        {"f 1 -3 -1", {0, 1, 3, -1}},
        {"F 4 3 2", {3, 2, 1, -1}},  // keywords ignore letter case
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Face);
        auto root = Load(std::string(Quad) + row.Face + "\n");
        const auto shapes = Shapes(*root);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(Ints(FaceSet(shapes[0])->FdCoordIndex->Items()), row.CoordIndex);
    }
}

TEST_F(WavefrontObjTest, MalformedStatementsEndTheLoad)
{
    struct TRow {
        const char* Text;
        const char* Error;
    };
    const TRow rows[] = {
        {"f 1 0 2", "EInvalidOBJFile: Invalid OBJ vertex indexes \"0\""},
        {"f 1 -9 2", "EInvalidOBJFile: Invalid OBJ vertex indexes \"-9\""},
        {"f /1 2 3", "EInvalidOBJFile: Invalid OBJ vertex indexes \"/1\""},
        {"f   # nothing", "EInvalidOBJFile: Incomplete OBJ face specification \"\""},
        {"v 1 2 3 4", "EConvertError: Expected end of data when reading vector from string"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        const std::string error = LoadError(std::string(Quad) + row.Text + "\n");
        EXPECT_EQ(error.substr(0, std::string(row.Error).size()), row.Error) << error;
    }
    // One or two vertices add nothing and raise nothing.
    EXPECT_EQ(Shapes(*Load(std::string(Quad) + "f 1 2\nf 3\n")).size(), 0u);
}

TEST_F(WavefrontObjTest, MaterialPropertiesBecomeTheAppearance)
{
    auto root = Load(std::string("mtllib model.mtl\n") + Quad + "usemtl red\nf 1 2 3\nusemtl (null)\nf 1 3 4\n",
                     "newmtl red # the only one\nKd 1 0 0\nKa 0.5 0 0\nd 0.25\nNs 64\nKs spectral file.rfl 1\n");
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 2u);
    TAppearanceNode* appearance = shapes[0]->GetAppearance();
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->NodeName, "Material_red");
    TMaterialNode* material = shapes[0]->GetMaterial();
    EXPECT_FLOAT_EQ(material->FdTransparency->Value(), 0.75f);
    EXPECT_FLOAT_EQ(material->FdShininess->Value(), 0.5f);
    EXPECT_EQ(Components(material->FdDiffuseColor->Value()), Components(TVector3Single{1, 0, 0}));
    EXPECT_EQ(Components(material->FdSpecularColor->Value()), Components(TVector3Single{1, 1, 1}));
    EXPECT_FLOAT_EQ(material->FdAmbientIntensity->Value(), 0.5f / 3);
    // "(null)" ends the material: a default one again.
    EXPECT_NE(shapes[1]->GetAppearance(), appearance);
    EXPECT_FLOAT_EQ(shapes[1]->GetMaterial()->FdTransparency->Value(), 0.0f);
}

TEST_F(WavefrontObjTest, MaterialPropertyBeforeItsNameEndsTheLoad)
{
    EXPECT_EQ(LoadError(std::string("mtllib model.mtl\n") + Quad, "Kd 1 0 0\nnewmtl late\n"),
              "EInvalidOBJFile: Material not named yet, but it's diffuse color (Kd) specified");
}

TEST_F(WavefrontObjTest, MissingLibraryWarnsAndItsMaterialsAreUnknown)
{
    auto root = Load(std::string("mtllib absent.mtl\n") + Quad + "usemtl wood\nf 1 2 3\nusemtl wood\nf 1 3 4\n");
    int libraryWarnings = 0;
    for (const TWarning& w : TWarningCapture::Warnings())
        libraryWarnings += w.Category == "Wavefront OBJ Material";
    EXPECT_EQ(libraryWarnings, 1);
    EXPECT_EQ(warnings.CountContaining("Unknown material name \"wood\""), 2);
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);  // both faces without material form one run
    EXPECT_NE(shapes[0]->GetMaterial(), nullptr);
}

TEST_F(WavefrontObjTest, TextureMapOptionsAreSkippedBeforeTheFileName)
{
    folder.WriteFile("wood.png", "x");
    folder.WriteFile("bumps.png", "x");
    auto root = Load(std::string("mtllib model.mtl\n") + Quad + "usemtl m\nf 1 2 3\n",
                     "newmtl m\nmap_Kd -s 2 2 1 -o 0.5 -clamp on wood.png\nbump -bm 0.3 bumps.png\n");
    TAppearanceNode* appearance = Shapes(*root)[0]->GetAppearance();
    auto* texture = dynamic_cast<TImageTextureNode*>(appearance->FdTexture->Value());
    auto* normalMap = dynamic_cast<TImageTextureNode*>(appearance->FdNormalMap->Value());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(normalMap, nullptr);
    ASSERT_EQ(texture->FdUrl->Count(), 1);
    EXPECT_EQ(texture->FdUrl->Items()[0], "wood.png");
    EXPECT_EQ(normalMap->FdUrl->Items()[0], "bumps.png");
}

TEST_F(WavefrontObjTest, CommentsCutStatementsAndNullInCapitalsIsAName)
{
    auto root = Load(std::string("mtllib model.mtl\n")
                         + "v 0 0 0 # origin\nv 1 0 0\nv 1 1 0\nusemtl glass\nf 1 2 3\nusemtl (NULL)\nf 3 2 1\n",
                     "newmtl glass#green\nd 0.5\nnewmtl (NULL)\nd 0.1\n");
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->GetAppearance()->NodeName, "Material_glass");
    EXPECT_FLOAT_EQ(shapes[0]->GetMaterial()->FdTransparency->Value(), 0.5f);
    EXPECT_EQ(shapes[1]->GetAppearance()->NodeName, "Material__NULL_");
    EXPECT_FLOAT_EQ(shapes[1]->GetMaterial()->FdTransparency->Value(), 0.9f);
}

TEST_F(WavefrontObjTest, NumbersReadAsTheTextConversionsReadThem)
{
    // Forms read where they lie, forms left to the conversions and forms
    // they refuse; each one inside and at the end of a statement, before a
    // line end, a comment or the end of the file.
    const char* const numbers[] = {"1.5",
                                   ".5",
                                   "1.",
                                   "+1",
                                   "-0",
                                   "-0.0",
                                   "1e5",
                                   "1E+5",
                                   "-1e-5",
                                   "0001",
                                   "16777217",
                                   "9007199254740993",
                                   "1152921573326323713",  // rounded to float once, and twice when through double first
                                   "123456789012345678901",
                                   "1e-400",
                                   "1e400",
                                   "0x10",
                                   "1.5.5",
                                   "1e",
                                   "nan",
                                   "3x",
                                   "-",
                                   "+-1",
                                   ".",
                                   "1\x01"};
    const char* const endings[] = {"\n", "\r\n", " # note\n", ""};
    auto bits = [](const TVector3Single& v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v[0]), std::bit_cast<std::uint32_t>(v[1]),
                                          std::bit_cast<std::uint32_t>(v[2])};
    };
    for (const char* number : numbers) {
        for (const std::string& argument : {std::string(number) + " 2 -3", "0.25 2 " + std::string(number)}) {
            TVector3Single expected{};
            const std::string expectedError =
                ErrorText([&] { expected = Vector3SingleFromStr(TrimControl(argument)); });
            for (const char* ending : endings) {
                SCOPED_TRACE("v " + argument + ending);
                const std::string path = folder.WriteFile("model.obj", "vn 0 0 1\nv " + argument + ending);
                std::unique_ptr<TObject3DOBJ> obj;
                const std::string error = ErrorText([&] { obj = std::make_unique<TObject3DOBJ>(path); });
                ASSERT_EQ(error, expectedError);
                if (obj) {
                    ASSERT_EQ(obj->Verts.Count(), 1);
                    EXPECT_EQ(bits(obj->Verts[0]), bits(expected));
                }
            }
        }
        // A texture coordinate takes the first two numbers, whatever follows.
        float expected = 0;
        const std::string expectedError = ErrorText([&] { expected = float(StrToFloat(number)); });
        for (const char* ending : endings) {
            SCOPED_TRACE(std::string("vt ") + number + ending);
            const std::string path = folder.WriteFile("model.obj", "vt " + std::string(number) + " 0.5 7 x" + ending);
            std::unique_ptr<TObject3DOBJ> obj;
            ASSERT_EQ(ErrorText([&] { obj = std::make_unique<TObject3DOBJ>(path); }), expectedError);
            if (obj) {
                ASSERT_EQ(obj->TexCoords.Count(), 1);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(obj->TexCoords[0][0]), std::bit_cast<std::uint32_t>(expected));
                EXPECT_EQ(obj->TexCoords[0][1], 0.5f);
            }
        }
    }
}

TEST_F(WavefrontObjTest, VertexTokensOfEveryFormAndTheirErrors)
{
    struct TRow {
        const char* Face;
        std::vector<std::int32_t> CoordIndex, TexCoordIndex, NormalIndex;
        const char* Error;
    };
    const TRow rows[] = {
        {"f 1/2/1 2/1/1 3/2/1", {0, 1, 2, -1}, {1, 0, 1, -1}, {0, 0, 0, -1}, nullptr},
        {"f 1//1 +2//1 -1//1", {0, 1, 3, -1}, {}, {0, 0, 0, -1}, nullptr},
        {"f 1/1 2/2 3/1", {0, 1, 2, -1}, {0, 1, 0, -1}, {}, nullptr},
        {"f 1/ 2// 3/2/", {0, 1, 2, -1}, {}, {}, nullptr},
        // A fourth part and whatever follows it are ignored.
        {"f 1/1/1/7 2/2/1/x 3/1/1//", {0, 1, 2, -1}, {0, 1, 0, -1}, {0, 0, 0, -1}, nullptr},
        // A polygon whose last vertex is of a form read otherwise gives each triangle once.
        {"f 1 2 3 4 1/1/1/x", {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 0, -1}, {}, {}, nullptr},
        {"f 1\t2  3 \t4", {0, 1, 2, -1, 0, 2, 3, -1}, {}, {}, nullptr},
        // Short and long runs of digits, leading zeros counted; an index just before a comment.
        {"f 000000001 0000000002 00000000003 999999999 2147483647",
         {0, 1, 2, -1, 0, 2, 999999998, -1, 0, 999999998, 2147483646, -1},
         {},
         {},
         nullptr},
        {"f 1/1/1 2/2/1 3/1/1# note", {0, 1, 2, -1}, {0, 1, 0, -1}, {0, 0, 0, -1}, nullptr},
        {"f 1 2 3e0", {}, {}, {}, "EConvertError: \"3e0\" is an invalid integer"},
        {"f 1 2 3a", {}, {}, {}, "EConvertError: \"3a\" is an invalid integer"},
        {"f 1 2 3 4 1.5", {}, {}, {}, "EConvertError: \"1.5\" is an invalid integer"},
        {"f 1 2 3/x/", {}, {}, {}, "EConvertError: \"x\" is an invalid integer"},
        {"f 1 2 2147483648", {}, {}, {}, "EConvertError: \"2147483648\" is an invalid integer"},
        {"f 1 2 3 4 -5", {}, {}, {}, "EInvalidOBJFile: Invalid OBJ vertex indexes \"-5\""},
        {"f 1 2/-3 3", {}, {}, {}, "EInvalidOBJFile: Invalid OBJ vertex indexes \"2/-3\""},
        {"f 1 2 3//0", {}, {}, {}, "EInvalidOBJFile: Invalid OBJ vertex indexes \"3//0\""},
    };
    const std::string vertices = std::string(Quad) + "vt 0 0\nvt 1 0\nvn 0 0 1\n";
    for (const TRow& row : rows) {
        for (const char* ending : {"\n", ""}) {
            SCOPED_TRACE(std::string(row.Face) + ending);
            if (row.Error) {
                EXPECT_EQ(LoadError(vertices + row.Face + ending), row.Error);
                continue;
            }
            auto root = Load(vertices + row.Face + ending);
            const auto shapes = Shapes(*root);
            ASSERT_EQ(shapes.size(), 1u);
            TIndexedFaceSetNode* faces = FaceSet(shapes[0]);
            EXPECT_EQ(Ints(faces->FdCoordIndex->Items()), row.CoordIndex);
            EXPECT_EQ(Ints(faces->FdTexCoordIndex->Items()), row.TexCoordIndex);
            EXPECT_EQ(Ints(faces->FdNormalIndex->Items()), row.NormalIndex);
        }
    }
}

TEST_F(WavefrontObjTest, RunsFollowTheTrianglesAlsoWhenAFaceIsReadAgain)
{
    struct TShapeRow {
        std::vector<std::int32_t> CoordIndex;
        bool HasTexCoords, HasNormals;
    };
    struct TRow {
        const char* Faces;
        std::vector<TShapeRow> Shapes;
    };
    const TRow rows[] = {
        // The polygon's second triangle lacks normals: a new run starts inside it.
        {"f 1/1/1 2/1/1 3/1/1 4/1", {{{0, 1, 2, -1}, true, true}, {{0, 2, 3, -1}, true, false}}},
        // The last vertex is read the general way: the run the first triangle
        // started is undone, not left empty or doubled.
        {"f 1/1/1 2/1/1 3/1/1\nf 1 2 3 4/1/1/x",
         {{{0, 1, 2, -1}, true, true}, {{0, 1, 2, -1, 0, 2, 3, -1}, false, false}}},
        {"f 1 2 3\nf 1 2 3 4 1/1/1/x\nf 2 3 4",
         {{{0, 1, 2, -1, 0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 0, -1, 1, 2, 3, -1}, false, false}}},
        // Back to the first kind: a third shape, not the first one again.
        {"f 1 2 3\nf 1//1 2//1 3//1\nf 2 3 4",
         {{{0, 1, 2, -1}, false, false}, {{0, 1, 2, -1}, false, true}, {{1, 2, 3, -1}, false, false}}},
    };
    const std::string vertices = std::string(Quad) + "vt 0 0\nvn 0 0 1\n";
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Faces);
        auto root = Load(vertices + row.Faces + "\n");
        const auto shapes = Shapes(*root);
        ASSERT_EQ(shapes.size(), row.Shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const TShapeRow& expected = row.Shapes[i];
            TIndexedFaceSetNode* faces = FaceSet(shapes[i]);
            EXPECT_EQ(Ints(faces->FdCoordIndex->Items()), expected.CoordIndex);
            const std::size_t indexCount = expected.CoordIndex.size();
            EXPECT_EQ(faces->FdTexCoord->Value() != nullptr, expected.HasTexCoords);
            EXPECT_EQ(std::size_t(faces->FdTexCoordIndex->Count()), expected.HasTexCoords ? indexCount : 0);
            EXPECT_EQ(faces->FdNormal->Value() != nullptr, expected.HasNormals);
            EXPECT_EQ(std::size_t(faces->FdNormalIndex->Count()), expected.HasNormals ? indexCount : 0);
        }
    }
}

TEST_F(WavefrontObjTest, LargeRunsKeepEveryTriangleAcrossTheRoomReservedAhead)
{
    // Runs long enough to be given room for the rest of the file, one of them
    // followed by a face read twice and by a run of another kind.
    const int quads = 6000;
    std::string quadFaces;
    std::vector<std::int32_t> quadIndexes;
    for (int i = 0; i < quads; ++i) {
        quadFaces += "f 1 2 3 4\n";
        quadIndexes.insert(quadIndexes.end(), {0, 1, 2, -1, 0, 2, 3, -1});
    }
    auto root = Load(std::string(Quad) + "vt 0 0\nvn 0 0 1\n" + quadFaces + "f 4 3 2 1/1/1/x\n" + "f 1//1 2//1 3//1\n"
                     + quadFaces);
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 3u);
    std::vector<std::int32_t> first = quadIndexes;
    first.insert(first.end(), {3, 2, 1, -1, 3, 1, 0, -1});
    EXPECT_EQ(Ints(FaceSet(shapes[0])->FdCoordIndex->Items()), first);
    EXPECT_EQ(Ints(FaceSet(shapes[1])->FdNormalIndex->Items()), (std::vector<std::int32_t>{0, 0, 0, -1}));
    EXPECT_EQ(Ints(FaceSet(shapes[2])->FdCoordIndex->Items()), quadIndexes);
    for (TShapeNode* shape : {shapes[0], shapes[2]}) {
        EXPECT_EQ(FaceSet(shape)->FdTexCoordIndex->Count(), 0);
        EXPECT_EQ(FaceSet(shape)->FdNormalIndex->Count(), 0);
    }
}

TEST_F(WavefrontObjTest, ListsOfManyMegabytesReachTheirNodesWhole)
{
    // Enough vertices for the nodes' copies to be given room of their own.
    const int count = 200000;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "v " + std::to_string(i) + " 1 2\nvt " + std::to_string(i) + " 1\nvn 1 " + std::to_string(i) + " 2\n";
    auto root = Load(text + "f 1/1/1 2/2/2 200000/200000/200000\n");
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);
    TIndexedFaceSetNode* faces = FaceSet(shapes[0]);
    const TVector3SingleList& points = dynamic_cast<TCoordinateNode*>(faces->FdCoord->Value())->FdPoint->Items();
    const TVector2SingleList& texCoords =
        dynamic_cast<TTextureCoordinateNode*>(faces->FdTexCoord->Value())->FdPoint->Items();
    const TVector3SingleList& normals = dynamic_cast<TNormalNode*>(faces->FdNormal->Value())->FdVector->Items();
    ASSERT_EQ(points.Count(), count);
    ASSERT_EQ(texCoords.Count(), count);
    ASSERT_EQ(normals.Count(), count);
    for (int i : {0, count / 2, count - 1}) {
        EXPECT_EQ(points[i][0], float(i));
        EXPECT_EQ(texCoords[i][0], float(i));
        EXPECT_EQ(normals[i][1], float(i));
    }
    EXPECT_EQ(Ints(faces->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, count - 1, -1}));
}

namespace {

// Everything a read gives: the error that ended it, the warnings in their
// order, the lists read (floats by their bits) and the nodes written.
struct TReadResult {
    std::string Error;
    std::vector<std::string> Warnings;
    std::string Lists;
    std::string Nodes;
    bool operator==(const TReadResult&) const = default;
};

template <class TList> void AppendBits(std::string& text, const char* name, const TList& list)
{
    text += name;
    const auto* words = reinterpret_cast<const std::uint32_t*>(list.L());
    for (std::size_t i = 0; i < std::size_t(list.Count()) * sizeof(list[0]) / 4; ++i)
        text += ' ' + std::to_string(words[i]);
    text += '\n';
}

std::string ListsText(const TObject3DOBJ& obj)
{
    std::string text;
    AppendBits(text, "v", obj.Verts);
    AppendBits(text, "vt", obj.TexCoords);
    AppendBits(text, "vn", obj.Normals);
    for (const auto& material : obj.Materials.Items)
        text += "material " + material->Name + "\n";
    for (const TWavefrontFaceRun& run : obj.Faces.Runs()) {
        text += "run " + std::to_string(run.Kind.HasTexCoords) + std::to_string(run.Kind.HasNormals) + " "
            + std::to_string(run.Kind.Material) + "\n";
        AppendBits(text, " coord", run.CoordIndex);
        AppendBits(text, " tex", run.TexCoordIndex);
        AppendBits(text, " normal", run.NormalIndex);
    }
    return text;
}

// The file read in that many parts (1: a block at a time on one thread);
// the nodes written only when asked, as the writing of a large graph takes
// long.
TReadResult ReadInParts(const std::string& path, std::int32_t parts, bool writeNodes)
{
    TWarningCapture warnings;
    TReadResult result;
    result.Error = ErrorText([&] {
        TObject3DOBJ obj(path, parts);
        result.Lists = ListsText(obj);
        std::unique_ptr<TX3DRootNode> root(WavefrontOBJNodes(obj, path));
        result.Nodes = writeNodes ? WrittenClassic(*root) : std::to_string(Shapes(*root).size()) + " shapes";
    });
    for (const TWarning& w : TWarningCapture::Warnings())
        result.Warnings.push_back(std::to_string(w.Kind) + " " + w.Category + ": " + w.Message);
    return result;
}

// The thread limit of the test, the machine's cores again afterwards.
class TThreadLimit {
public:
    explicit TThreadLimit(std::int32_t limit) { SetWorkerThreadLimit(limit); }
    ~TThreadLimit() { SetWorkerThreadLimit(INT32_MAX); }
};

// The file read in parts, on one thread and on all, gives what the
// one-thread reading a block at a time gives.
void ExpectPartsReadAsOneThread(const std::string& path, const std::vector<std::int32_t>& partCounts,
                                bool writeNodes = true)
{
    const TReadResult expected = ReadInParts(path, 1, writeNodes);
    for (std::int32_t threads : {1, INT32_MAX}) {
        const TThreadLimit limit(threads);
        for (std::int32_t parts : partCounts) {
            SCOPED_TRACE("parts " + std::to_string(parts) + ", threads " + std::to_string(WorkerThreadCount()));
            const TReadResult result = ReadInParts(path, parts, writeNodes);
            EXPECT_EQ(result.Error, expected.Error);
            EXPECT_EQ(result.Warnings, expected.Warnings);
            EXPECT_EQ(result.Lists, expected.Lists);
            EXPECT_EQ(result.Nodes, expected.Nodes);
        }
    }
}

}  // namespace

TEST_F(WavefrontObjTest, PartsReadOnTheirOwnThreadsGiveWhatOneThreadGives)
{
    folder.WriteFile("model.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nnewmtl red\nd 0.5\n");
    folder.WriteFile("late.mtl", "newmtl late\nNs 12\n");
    folder.WriteFile("broken.mtl", "Kd 1 0 0\nnewmtl never\n");
    const std::string quad = Quad;
    const std::string full = quad + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 1 0\n";
    struct TRow {
        const char* Name;
        std::string Text;
    };
    const TRow rows[] = {
        {"empty file", ""},
        {"comments and blanks only", "# a comment\n\n   \n\t# another\n"},
        {"no line end at the end", full + "f 1 2 3"},
        {"negative indexes across parts",
         quad
             + "f -1 -2 -3\nv 2 2 2\nf -1 -2 -5\nvt 0 0\nvt 1 1\nvn 1 0 0\nf -1/-2/-1 -2/-1/-1 -3/-2/-1\n"
               "v 3 3 3\nv 4 4 4\nf -1 -6 1 2 -2\nvn 0 1 0\nf 1//-1 2//-2 3//-1\n"},
        {"negative index before the start", quad + "v 5 5 5\nf 1 2 3\nf -5 -6 -1\n"},
        {"index kinds",
         full
             + "f 1/1/1 2/2/1 3/3/2\nf 1//1 2//2 3//1\nf 1/1 2/2 3/3\nf 1 2 3\nf 1/1/1 2/2/2 3/3/1 4/1/1\n"
               "f 1/ 2// 3/2/\nf 4 3 2 1/1/1/x\nf 1/1/1/7 2/2/1/x 3/1/1//\n"},
        {"groups, objects and smoothing are skipped",
         full + "g first\no thing\ns 1\nf 1 2 3\ng second\ns off\nf 2 3 4\nusemtl red\ng third\nf 1 3 4\n"},
        {"materials, also the same one again and unknown ones",
         "mtllib model.mtl\n" + full
             + "usemtl red\nf 1 2 3\nusemtl red\nf 2 3 4\nusemtl blue\nf 1 2 3\nusemtl wood\nf 1 2 4\n"
               "usemtl (null)\nf 1 3 4\nusemtl wood\nf 2 3 4\nusemtl (NULL)\nf 1 2 3\nmtllib late.mtl\nusemtl late\n"
               "f 1//1 2//1 3//1\nmtllib absent.mtl\nusemtl blue\nf 3 2 1\n"},
        {"a material named before its library", full + "usemtl late\nf 1 2 3\nmtllib late.mtl\nusemtl late\nf 1 2 3\n"},
        {"short faces add nothing", full + "f 1 2\nf 3\nf 1 2 3\nf 4\n"},
        {"an incomplete face ends the read after earlier warnings",
         "usemtl one\n" + full + "f 1 2 3\nusemtl two\nf   # nothing\nusemtl three\nf 1 2 3\n"},
        {"a zero index ends the read", full + "usemtl one\nf 1 2 3\nf 1 0 2\nusemtl two\n"},
        {"a bad number ends the read", full + "f 1 2 3\nusemtl one\nv 1 2 3 4\nusemtl two\nf 1 2 3\n"},
        {"a bad index part ends the read", full + "usemtl one\nf 1 2 3/x/\nusemtl two\n"},
        {"a broken library ends the read", full + "usemtl one\nf 1 2 3\nmtllib broken.mtl\nusemtl two\nf 1 2 3\n"},
        {"line ends of every kind", "v 0 0 0\r\nv 1 0 0\rv 1 1 0\nv 0 1 0\r\n\r\nf 1 2 3\rf -1 -2 -3\r\n\rf 1 2 4\n"},
        {"CR only", "v 0 0 0\rv 1 0 0\rv 1 1 0\rf 1 2 3\rf -3 -2 -1\r"},
        {"comments cut statements",
         "v 0 0 0 # origin\nv 1 0 0#x\nv 1 1 0\n# f 9 9 9\nf 1 2 3 # a triangle\nusemtl a#b\n"},
        {"a backslash does not continue a line", full + "f 1 2 \\\n3 4\n"},
        {"unknown statements and case", full + "curv 0 1 2\nF 1 2 3\nV 9 9 9\nVN 0 0 1\nf -1 -2 -3\nvp 1 2\n"},
        {"vertex only", full},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ExpectPartsReadAsOneThread(folder.WriteFile("model.obj", row.Text), {2, 3, 5, 8, 40});
    }
}

TEST_F(WavefrontObjTest, LargeMixedFileReadInPartsAsOneThreadReadsIt)
{
    // Megabytes of statements of every kind in a fixed random order, indexes
    // counting forward and back, materials and index forms changing, a
    // comment or CR now and then; parts of any size, also the count the
    // reader picks itself.
    folder.WriteFile("model.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n");
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    std::string text = "mtllib model.mtl\n";
    std::int32_t verts = 0, texCoords = 0, normals = 0;
    auto index = [&](std::int32_t count) {
        const std::int32_t back = std::int32_t(next(std::uint32_t(std::min(count, 50)))) + 1;
        return next(3) == 0 ? std::to_string(-back) : std::to_string(count - back + 1);
    };
    // Runs of some length: the index form and the material change seldom.
    std::uint32_t form = 0;
    // Just past the size from which the reader picks parts by itself.
    while (text.size() < (std::size_t(9) << 19)) {
        const std::uint32_t kind = next(1000);
        if (kind < 300) {
            text += "v " + std::to_string(next(20000) / 7.0) + " " + std::to_string(int(next(100)) - 50) + " 0.5\n";
            ++verts;
        } else if (kind < 400) {
            text += "vt " + std::to_string(next(1000) / 1000.0) + " 0.25\n";
            ++texCoords;
        } else if (kind < 500) {
            text += "vn 0 0 1\n";
            ++normals;
        } else if (kind < 502) {
            text += next(2) ? "usemtl a\n" : (next(2) ? "usemtl b\n" : "usemtl (null)\n");
        } else if (kind < 504) {
            form = next(4);
        } else if (kind < 510) {
            text += "# note\r\n";
        } else if (verts > 0 && texCoords > 0 && normals > 0) {
            text += "f";
            for (std::uint32_t i = 0, corners = 3 + next(3); i < corners; ++i) {
                text += " " + index(verts);
                if (form == 1)
                    text += "/" + index(texCoords);
                if (form == 2)
                    text += "//" + index(normals);
                if (form == 3)
                    text += "/" + index(texCoords) + "/" + index(normals);
            }
            text += "\n";
        }
    }
    ExpectPartsReadAsOneThread(folder.WriteFile("model.obj", text), {0, 2, 7, 64}, false);
}

// A line of many megabytes costs the reading a block at a time (what a
// file too large to be read in parts gets) little more than the same bytes
// in short lines, and the statements around it read as without it. The
// line end was once searched for along all of the line kept so far after
// each piece read: a line of 512 MB took five minutes.
TEST_F(WavefrontObjTest, ALineOfManyMegabytesCostsWhatShortLinesOfItsBytesCost)
{
    const std::string before = std::string(Quad) + "f 1 2 3\n", after = "f 1 3 4\n";
    const std::size_t blanks = std::size_t(128) << 20;
    std::string longLine = before, shortLines = before;
    longLine.append(blanks, ' ');
    longLine += "\n" + after;
    for (std::size_t i = 0; i < blanks / 1024; ++i) {
        shortLines.append(1023, ' ');
        shortLines += '\n';
    }
    shortLines += after;
    const TReadResult expected = ReadInParts(folder.WriteFile("plain.obj", before + after), 1, true);
    const auto readSeconds = [&](const std::string& name, const std::string& text) {
        const std::string path = folder.WriteFile(name, text);
        const auto started = std::chrono::steady_clock::now();
        const TReadResult result = ReadInParts(path, 1, true);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(result, expected) << name;
        std::filesystem::remove(path);
        return seconds;
    };
    const double shortSeconds = readSeconds("short.obj", shortLines);
    const double longSeconds = readSeconds("long.obj", longLine);
    EXPECT_LT(longSeconds, 4 * shortSeconds + testtime::Scaled(1000) / 1000.0)
        << longSeconds << " s, in short lines " << shortSeconds << " s";
}
