#include "viewer/engine/x3d/loaders/scene_3ds.h"

#include "loader_test_support.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <filesystem>

#include <memory>

using namespace loader_test;
using namespace x3d_test;

namespace {

std::string Chunk(std::uint16_t id, const std::string& content)
{
    return TBytes().U16(id).U32(std::uint32_t(6 + content.size())).Raw(content).Data;
}

std::string Main(const std::string& editorContent)
{
    return Chunk(0x4D4D, Chunk(0x3D3D, editorContent));
}

std::string ColorBytes(std::uint16_t id, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Chunk(id, Chunk(0x0011, TBytes().U8(r).U8(g).U8(b).Data));
}

std::string Percent(std::uint16_t id, std::uint16_t percent)
{
    return Chunk(id, Chunk(0x0030, TBytes().U16(percent).Data));
}

std::string Material(const std::string& name, const std::string& properties = "")
{
    return Chunk(0xAFFF, Chunk(0xA000, TBytes().Str(name).Data) + properties);
}

// A mesh of vertexCount vertices and one face (0, 1, 2) per entry of faceMaterials;
// the faces with a non-empty name get that material.
std::string Mesh(const std::string& name, const std::vector<std::string>& faceMaterials, int vertexCount = 3)
{
    TBytes vertices;
    vertices.U16(std::uint16_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        vertices.F32(float(i)).F32(0).F32(float(10 * i));
    TBytes faces;
    faces.U16(std::uint16_t(faceMaterials.size()));
    for (std::size_t i = 0; i < faceMaterials.size(); ++i)
        faces.U16(0).U16(1).U16(2).U16(7);
    std::vector<std::string> names;
    for (const std::string& m : faceMaterials)
        if (!m.empty() && std::find(names.begin(), names.end(), m) == names.end())
            names.push_back(m);
    std::string faceMaterialChunks;
    for (const std::string& m : names) {
        TBytes assignment;
        assignment.Str(m);
        std::vector<std::uint16_t> numbers;
        for (std::size_t i = 0; i < faceMaterials.size(); ++i)
            if (faceMaterials[i] == m)
                numbers.push_back(std::uint16_t(i));
        assignment.U16(std::uint16_t(numbers.size()));
        for (std::uint16_t n : numbers)
            assignment.U16(n);
        faceMaterialChunks += Chunk(0x4130, assignment.Data);
    }
    const std::string trimesh =
        Chunk(0x4100, Chunk(0x4110, vertices.Data) + Chunk(0x4120, faces.Data + faceMaterialChunks));
    return Chunk(0x4000, TBytes().Str(name).Data + trimesh);
}

class Scene3dsTest : public ::testing::Test {
protected:
    std::unique_ptr<TX3DRootNode> Load(const std::string& bytes)
    {
        return std::unique_ptr<TX3DRootNode>(LoadModelFromUrl(folder.WriteFile("model.3ds", bytes), false, false));
    }
    std::string LoadError(const std::string& bytes)
    {
        return ErrorText([&] { Load(bytes); });
    }

    TWarningCapture warnings;
    TScratchFolder folder;
};

}  // namespace

TEST_F(Scene3dsTest, RunsOfFaceMaterialsBecomeShapesSharingAppearances)
{
    auto root = Load(Main(Material("A") + Material("B") + Mesh("Box 1", {"A", "A", "B", "B", "A"})));
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 3u);
    std::vector<std::size_t> faceCounts;
    for (TShapeNode* shape : shapes)
        faceCounts.push_back(std::size_t(FaceSet(shape)->FdCoordIndex->Count() / 4));
    EXPECT_EQ(faceCounts, (std::vector<std::size_t>{2, 2, 1}));
    EXPECT_EQ(shapes[0]->FdAppearance->Value(), shapes[2]->FdAppearance->Value());
    EXPECT_NE(shapes[0]->FdAppearance->Value(), shapes[1]->FdAppearance->Value());
    EXPECT_EQ(shapes[0]->FdAppearance->Value()->NodeName, "Material_A");
    auto* coord = dynamic_cast<TCoordinateNode*>(FaceSet(shapes[0])->FdCoord->Value());
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->NodeName, "Coord_Trimesh_Box_1");
    // Coordinates stay as stored (no axis swap).
    EXPECT_EQ(Components(coord->FdPoint->Items().Get(2)), Components(TVector3Single{2, 0, 20}));
}

TEST_F(Scene3dsTest, MeshWithoutFaceMaterialsIsOneShapeWithoutAppearance)
{
    auto root = Load(Main(Mesh("plain", {"", ""})));
    const auto shapes = Shapes(*root);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->FdAppearance->Value(), nullptr);
    EXPECT_EQ(Ints(FaceSet(shapes[0])->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1, 0, 1, 2, -1}));
}

TEST_F(Scene3dsTest, ColoursAndPercentagesOfMaterials)
{
    auto root = Load(Main(Material("M",
                                   ColorBytes(0xA020, 255, 128, 0) + Percent(0xA040, 150) + Percent(0xA050, 40)
                                       + ColorBytes(0xA010, 51, 64, 0))
                          + Mesh("m", {"M"})));
    TMaterialNode* material = Shapes(*root)[0]->GetMaterial();
    ASSERT_NE(material, nullptr);
    const TVector3Single diffuse = material->FdDiffuseColor->Value();
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(diffuse[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(material->FdShininess->Value(), 1.0f);
    EXPECT_FLOAT_EQ(material->FdTransparency->Value(), 0.4f);
    // Ambient over diffuse, averaged over three components (blue's zero skipped).
    EXPECT_NEAR(material->FdAmbientIntensity->Value(), (51.0f / 255 + (64.0f / 255) / (128.0f / 255)) / 3, 1e-5f);
}

TEST_F(Scene3dsTest, StructuralFaultsFailWithTheirMessages)
{
    const std::string shortChunk = TBytes().U16(0x4D4D).U32(12).U16(0x3D3D).U32(3).Data;
    const std::string pastParent = TBytes().U16(0x4D4D).U32(12).U16(0x3D3D).U32(40).Data;
    // One triangle over three vertices, then the face list's sub-chunks.
    const auto trimesh = [](const std::string& faceLists) {
        const std::string vertices =
            TBytes().U16(3).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(0).F32(1).Data;
        return Chunk(0x4000, TBytes().Str("m").Data + Chunk(0x4100, Chunk(0x4110, vertices) + faceLists));
    };
    const std::string oneFace = TBytes().U16(1).U16(0).U16(1).U16(2).U16(7).Data;
    const std::string faceZeroIsA = Chunk(0x4130, TBytes().Str("A").U16(1).U16(0).Data);
    struct TRow {
        const char* Name;
        std::string Bytes;
        const char* Error;
    };
    const TRow rows[] = {
        {"first chunk", Chunk(0x3D3D, ""), "EInvalid3dsFile: First chunk id <> CHUNK_MAIN"},
        {"duplicate", Main(Material("A") + Material("A")), "EInvalid3dsFile: Duplicate material A specification"},
        {"duplicate faces", Main(trimesh(Chunk(0x4120, oneFace) + Chunk(0x4120, oneFace))),
         "EInvalid3dsFile: Duplicate faces specification for 3ds object m"},
        {"face material twice", Main(Material("A") + trimesh(Chunk(0x4120, oneFace + faceZeroIsA + faceZeroIsA))),
         "EInvalid3dsFile: Duplicate material specification for face"},
        {"never defined", Main(Mesh("m", {"ghost"})),
         "EMaterialNotInitialized: Material \"ghost\" used but does not exist"},
        {"unnamed", Main(Chunk(0xAFFF, "")), "EInvalid3dsFile: Unnamed material"},
        {"empty object", Main(Chunk(0x4000, TBytes().Str("lonely").Data)),
         "EInvalid3dsFile: No object recorded under the name lonely"},
        {"short chunk", shortChunk, "EInvalid3dsFile: "},
        {"past parent", pastParent, "EInvalid3dsFile: "},
        {"truncated", Main(Mesh("m", {""})).substr(0, 40), "EInvalid3dsFile: "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string error = LoadError(row.Bytes);
        EXPECT_EQ(error.substr(0, std::string(row.Error).size()), row.Error) << error;
    }
}

TEST_F(Scene3dsTest, TextureCoordinateCountMustMatchTheVertexCount)
{
    const std::string vertices = Chunk(0x4110, TBytes().U16(1).F32(0).F32(0).F32(0).Data);
    const std::string mapping = Chunk(0x4140, TBytes().U16(2).F32(0).F32(0).F32(1).F32(1).Data);
    for (const std::string& trimesh : {vertices + mapping, mapping + vertices}) {
        const std::string error = LoadError(Main(Chunk(0x4000, TBytes().Str("T").Data + Chunk(0x4100, trimesh))));
        EXPECT_EQ(error, "EInvalid3dsFile: Different VertexCount info for 3ds object T");
    }
}

TEST_F(Scene3dsTest, CamerasAndLightsComeFirst)
{
    const std::string camera =
        Chunk(0x4000,
              TBytes().Str("cam").Data
                  + Chunk(0x4700, TBytes().F32(0).F32(0).F32(0).F32(5).F32(0).F32(0).F32(0).F32(35).Data));
    const std::string light = Chunk(
        0x4000,
        TBytes().Str("sun").Data
            + Chunk(0x4600,
                    TBytes().F32(1).F32(2).F32(3).Data + Chunk(0x0010, TBytes().F32(0.5f).F32(0.25f).F32(1).Data)));
    auto root = Load(Main(Mesh("m", {""}) + light + camera));
    ASSERT_EQ(root->FdChildren->Count(), 3);
    EXPECT_EQ(root->FdChildren->GetItem(0)->NodeName, "Camera_cam");
    EXPECT_EQ(root->FdChildren->GetItem(1)->NodeName, "Light_sun");
    EXPECT_NE(dynamic_cast<TShapeNode*>(root->FdChildren->GetItem(2)), nullptr);
}

TEST(Camera3ds, UpVectorFollowsTheDirectionAndBank)
{
    struct TRow {
        TVector3Single Target;
        float Bank;
        TVector3Single Up;
    };
    const TRow rows[] = {
        {{1, 0, 0}, 0, {0, 0, 1}},
        {{0, 0, 1}, 0, {0, 1, 0}},
        {{1, 0, 0}, 90, {0, -1, 0}},
    };
    for (const TRow& row : rows) {
        TBytes bytes;
        bytes.F32(0).F32(0).F32(0).F32(row.Target[0]).F32(row.Target[1]).F32(row.Target[2]).F32(row.Bank).F32(35);
        T3dsChunkReader reader(bytes.Data);
        const TCamera3ds camera("c", nullptr, reader, std::int64_t(bytes.Data.size()));
        const TVector3Single up = camera.Up();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(up[i], row.Up[i], 1e-5f) << "bank " << row.Bank << " component " << i;
    }
}

TEST_F(Scene3dsTest, TextureMapsBecomeTextureTransformAndNormalMap)
{
    std::filesystem::create_directories(folder.Path / "textures");
    folder.WriteFile("textures/wood.jpg", "x");
    auto map = [](std::uint16_t id, const std::string& file, float uScale) {
        return Chunk(id,
                     Chunk(0xA300, TBytes().Str(file).Data) + Chunk(0xA356, TBytes().F32(uScale).Data)
                         + Chunk(0xA354, TBytes().F32(3).Data));
    };
    auto root = Load(Main(Material("M", map(0xA200, "WOOD.JPG", 2) + map(0xA230, "bump.png", 4)) + Mesh("m", {"M"})));
    TAppearanceNode* appearance = Shapes(*root)[0]->GetAppearance();
    ASSERT_NE(appearance, nullptr);
    auto* texture = dynamic_cast<TImageTextureNode*>(appearance->FdTexture->Value());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->FdUrl->Items()[0], "textures/wood.jpg");
    auto* transform = dynamic_cast<TTextureTransformNode*>(appearance->FdTextureTransform->Value());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(Components(transform->FdScale->Value()), Components(TVector2Single{2, 3}));
    auto* normalMap = dynamic_cast<TImageTextureNode*>(appearance->FdNormalMap->Value());
    ASSERT_NE(normalMap, nullptr);
    EXPECT_EQ(normalMap->FdUrl->Items()[0], "bump.png");
    EXPECT_EQ(warnings.CountContaining("Texture scale for diffuse and normal (bump) maps is different"), 1);
    EXPECT_EQ(warnings.CountContaining("using instead \"textures/wood.jpg\""), 1);
}
