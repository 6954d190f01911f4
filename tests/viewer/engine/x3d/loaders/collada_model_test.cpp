#include "viewer/engine/x3d/loaders/collada_model.h"

#include "loader_test_support.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cmath>
#include <memory>
#include <numbers>

using namespace loader_test;
using namespace x3d_test;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

std::unique_ptr<TX3DRootNode> ReadCollada(const std::string& body, const std::string& version = "1.4.1")
{
    const std::string versionAttribute = version.empty() ? "" : " version=\"" + version + "\"";
    std::unique_ptr<pugi::xml_document> document =
        ReadXMLText("<COLLADA" + versionAttribute + ">" + body + "</COLLADA>", "test.dae");
    return std::unique_ptr<TX3DRootNode>(LoadColladaDocument(*document, "file:///models/test.dae"));
}

const char* const Positions =
    "<source id=\"pos\"><float_array id=\"pos-array\" count=\"12\">0 0 0 1 0 0 1 1 0 0 1 0</float_array>"
    "<technique_common><accessor source=\"#pos-array\" count=\"4\" stride=\"3\">"
    "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
    "</accessor></technique_common></source>"
    "<source id=\"nor\"><float_array id=\"nor-array\" count=\"9\">0 0 1 0 0 1 0 0 1</float_array>"
    "<technique_common><accessor source=\"#nor-array\" count=\"3\" stride=\"3\">"
    "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
    "</accessor></technique_common></source>"
    "<vertices id=\"verts\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>";

// A geometry "geom" of one primitive element, and a scene instancing it.
std::string Geometry(const std::string& primitive, const std::string& extra = "")
{
    return "<library_geometries><geometry id=\"geom\"><mesh>" + std::string(Positions) + primitive + "</mesh>" + extra
        + "</geometry></library_geometries>"
          "<library_visual_scenes><visual_scene id=\"vs\"><node id=\"n\"><instance_geometry url=\"#geom\"/></node>"
          "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#vs\"/></scene>";
}

// The first node of the first visual scene (under the library's Switch).
TTransformNode* FirstNode(TX3DRootNode& root)
{
    auto* switchNode = dynamic_cast<TSwitchNode*>(root.FdChildren->GetItem(0));
    auto* group = dynamic_cast<TGroupNode*>(switchNode->FdChildren->GetItem(0));
    return dynamic_cast<TTransformNode*>(group->FdChildren->GetItem(0));
}

// The first Shape under the visual scene's node.
TShapeNode* FirstShape(TX3DRootNode& root)
{
    return Shapes(*FirstNode(root)).at(0);
}

std::vector<std::int32_t> CoordIndexOf(const std::string& primitive)
{
    auto root = ReadCollada(Geometry(primitive));
    TX3DNode* geometry = FirstShape(*root)->FdGeometry->Value();
    if (auto* faces = dynamic_cast<TIndexedFaceSetNode*>(geometry))
        return Ints(faces->FdCoordIndex->Items());
    return Ints(dynamic_cast<TIndexedLineSetNode*>(geometry)->FdCoordIndex->Items());
}

}  // namespace

TEST(ColladaDocument, SceneInstancesItsVisualSceneBesideTheSwitch)
{
    auto root = ReadCollada("<library_visual_scenes id=\"lib\"><visual_scene id=\"vs\"/></library_visual_scenes>"
                            "<scene><instance_visual_scene url=\"#vs\"/></scene>");
    EXPECT_TRUE(root->VersionForced);
    EXPECT_EQ(root->ForcedVersion.Minor, 2);
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* switchNode = dynamic_cast<TSwitchNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(switchNode, nullptr);
    EXPECT_EQ(switchNode->NodeName, "lib");
    EXPECT_EQ(switchNode->FdWhichChoice->Value(), -1);
    EXPECT_EQ(switchNode->FdChildren->GetItem(0), root->FdChildren->GetItem(1));
    EXPECT_EQ(root->FdChildren->GetItem(1)->NodeName, "vs");
    EXPECT_EQ(*root->MetaValues.Find("source"), "test.dae");
    EXPECT_EQ(*root->MetaValues.Find("source-collada-version"), "1.4.1");
}

TEST(ColladaDocument, VersionChoosesTheRules)
{
    // 1.3 rules: the scene element holds its nodes itself.
    const std::string scene = "<scene id=\"s\"><node id=\"inner\"/></scene>";
    struct TRow {
        const char* Version;
        bool Version14;
    };
    const TRow rows[] = {{"1.5.0", true}, {"1.4.1", true}, {"1.3.1", false}, {"", false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Version);
        TWarningCapture warnings;
        auto root = ReadCollada(scene, row.Version);
        EXPECT_EQ(root->FdChildren->Count(), row.Version14 ? 0 : 1);
        EXPECT_EQ(HasMessage(warnings, "<COLLADA> element misses \"version\" attribute"), *row.Version == 0);
    }
}

TEST(ColladaDocument, TransformationsNestInDocumentOrderAroundTheInstances)
{
    auto root =
        ReadCollada("<library_visual_scenes><visual_scene id=\"vs\"><node id=\"n\">"
                    "<node id=\"child\"/><translate>1 2 3</translate><rotate>0 1 0 90</rotate><scale>1 1 1</scale>"
                    "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix></node></visual_scene></library_visual_scenes>");
    TTransformNode* named = FirstNode(*root);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->NodeName, "n");
    ASSERT_EQ(named->FdChildren->Count(), 1);
    auto* translation = dynamic_cast<TTransformNode*>(named->FdChildren->GetItem(0));
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(Components(translation->FdTranslation->Value()), Components(TVector3Single{1, 2, 3}));
    auto* rotation = dynamic_cast<TTransformNode*>(translation->FdChildren->GetItem(0));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(Components(rotation->FdRotation->Axis()), Components(TVector3Single{0, 1, 0}));
    EXPECT_NEAR(rotation->FdRotation->Value()[3], Pi / 2, 1e-6f);
    // The identity scale adds no level.
    auto* matrix = dynamic_cast<TMatrixTransformNode*>(rotation->FdChildren->GetItem(0));
    ASSERT_NE(matrix, nullptr);
    // Row-major text, column-major matrix: the translation sits in the last column.
    EXPECT_FLOAT_EQ(matrix->FdMatrix->Value()[3][0], 5);
    EXPECT_FLOAT_EQ(matrix->FdMatrix->Value()[3][2], 7);
    ASSERT_EQ(matrix->FdChildren->Count(), 1);
    EXPECT_EQ(matrix->FdChildren->GetItem(0)->NodeName, "child");
}

TEST(ColladaDocument, ShortMatrixWarnsOncePerIncompleteRow)
{
    TWarningCapture warnings;
    ReadCollada("<library_visual_scenes><visual_scene id=\"vs\"><node><matrix>1 2 3 4 5 6 7 8 9 10</matrix></node>"
                "</visual_scene></library_visual_scenes>");
    EXPECT_EQ(warnings.CountContaining("Matrix (<matrix> or <bind_shape_matrix> element) has not enough items"), 2);
}

TEST(ColladaGeometry, TrianglesWithVertexAndNormalOffsets)
{
    auto root = ReadCollada(
        Geometry("<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#verts\" offset=\"0\"/>"
                 "<input semantic=\"NORMAL\" source=\"#nor\" offset=\"1\"/><p>0 0 1 1 2 2</p></triangles>"));
    auto* faces = dynamic_cast<TIndexedFaceSetNode*>(FirstShape(*root)->FdGeometry->Value());
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->NodeName, "geom_collada_primitive_1");
    EXPECT_EQ(Ints(faces->FdCoordIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(Ints(faces->FdNormalIndex->Items()), (std::vector<std::int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(faces->FdTexCoordIndex->Count(), 0);
    EXPECT_TRUE(faces->FdSolid->Value());
    EXPECT_FLOAT_EQ(faces->FdCreaseAngle->Value(), 0.5f);
    auto* coord = dynamic_cast<TCoordinateNode*>(faces->FdCoord->Value());
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->FdPoint->Count(), 4);
    EXPECT_EQ(Components(coord->FdPoint->Items().Get(2)), Components(TVector3Single{1, 1, 0}));
    EXPECT_NE(faces->FdNormal->Value(), nullptr);

    auto doubleSided =
        ReadCollada(Geometry("<triangles><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1 2</p></triangles>",
                             "<extra><technique profile=\"MAYA\"><double_sided>1</double_sided></technique></extra>"));
    EXPECT_FALSE(dynamic_cast<TIndexedFaceSetNode*>(FirstShape(*doubleSided)->FdGeometry->Value())->FdSolid->Value());
}

TEST(ColladaGeometry, PrimitiveKindsGiveTheirIndexLists)
{
    const std::string vertex = "<input semantic=\"VERTEX\" source=\"#verts\" offset=\"0\"/>";
    struct TRow {
        const char* Name;
        std::string Element;
        std::vector<std::int32_t> CoordIndex;
    };
    const TRow rows[] = {
        {"trifans", "<trifans>" + vertex + "<p>0 1 2 3 4</p></trifans>", {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1}},
        {"tristrips", "<tristrips>" + vertex + "<p>0 1 2 3 4</p></tristrips>", {0, 1, 2, -1, 2, 1, 3, -1, 2, 3, 4, -1}},
        {"polylist",
         "<polylist>" + vertex + "<vcount>4 3</vcount><p>0 1 2 3 4 5 6</p></polylist>",
         {0, 1, 2, 3, -1, 4, 5, 6, -1}},
        {"polylist short",
         "<polylist>" + vertex + "<vcount>4 4</vcount><p>0 1 2 3 4 5 6</p></polylist>",
         {0, 1, 2, 3, -1, 4, 5, 6}},
        {"triangles dangling",
         "<triangles>" + vertex + "<p>0 1 2 3 0 1 2</p></triangles>",
         {0, 1, 2, -1, 3, 0, 1, -1, 2}},
        {"polygons", "<polygons>" + vertex + "<p>0 1 2 3</p><p>1 2 3</p></polygons>", {0, 1, 2, 3, -1, 1, 2, 3, -1}},
        {"lines", "<lines>" + vertex + "<p>0 1 1 2</p></lines>", {0, 1, -1, 1, 2, -1}},
        {"linestrips", "<linestrips>" + vertex + "<p>0 1 2</p><p>3 0</p></linestrips>", {0, 1, 2, -1, 3, 0, -1}},
        {"shared offsets",
         "<triangles>" + vertex
             + "<input semantic=\"NORMAL\" source=\"#nor\" offset=\"0\"/>"
               "<p>0 9 1 9 2 9</p></triangles>",
         {0, 1, 2, -1}},
        {"no inputs", "<triangles><p>0 1 2</p></triangles>", {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TWarningCapture warnings;
        EXPECT_EQ(CoordIndexOf(row.Element), row.CoordIndex);
    }
}

TEST(ColladaGeometry, FloatArrayCountsAreBoundedByTheirText)
{
    TWarningCapture warnings;
    const std::string positions =
        "<source id=\"big\"><float_array id=\"a\" count=\"2000000000\">0 0 0 1 0 0</float_array>"
        "<technique_common><accessor source=\"#a\" count=\"1000000000\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
        "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
        "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#big\"/></vertices>";
    auto root =
        ReadCollada("<library_geometries><geometry id=\"g\"><mesh>" + positions
                    + "<triangles><input semantic=\"VERTEX\" source=\"#v\"/><p>0 1 0</p></triangles></mesh></geometry>"
                      "</library_geometries><library_visual_scenes><visual_scene id=\"vs\"><node>"
                      "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>");
    EXPECT_TRUE(
        HasMessage(warnings, "Actual number of tokens in <float_array> less than declated in the count attribute"));
    EXPECT_EQ(warnings.CountContaining("<accessor> count requires at least"), 1);
    auto* coord = dynamic_cast<TCoordinateNode*>(
        dynamic_cast<TIndexedFaceSetNode*>(FirstShape(*root)->FdGeometry->Value())->FdCoord->Value());
    ASSERT_NE(coord, nullptr);
    EXPECT_LE(coord->FdPoint->Count(), 20);
    EXPECT_EQ(Components(coord->FdPoint->Items().Get(1)), Components(TVector3Single{1, 0, 0}));
}

TEST(ColladaEffects, PhongColoursTransparencyAndBoundMaterials)
{
    const std::string effects =
        "<library_effects><effect id=\"red-fx\"><profile_COMMON><technique sid=\"t\"><phong>"
        "<diffuse><color>1 0 0 1</color></diffuse><shininess><float>64</float></shininess>"
        "<transparency><float>0.25</float></transparency></phong></technique></profile_COMMON></effect>"
        "</library_effects><library_materials><material id=\"red\"><instance_effect url=\"#red-fx\"/></material>"
        "</library_materials>";
    const std::string scene = "<library_geometries><geometry id=\"geom\"><mesh>" + std::string(Positions)
        + "<triangles material=\"sym\"><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1 2</p></triangles></mesh>"
          "</geometry></library_geometries><library_visual_scenes><visual_scene id=\"vs\"><node>"
          "<instance_geometry url=\"#geom\"><bind_material><technique_common>"
          "<instance_material symbol=\"sym\" target=\"#red\"/></technique_common></bind_material></instance_geometry>"
          "</node></visual_scene></library_visual_scenes>";
    auto root = ReadCollada(effects + scene);
    TShapeNode* shape = FirstShape(*root);
    ASSERT_NE(shape->GetAppearance(), nullptr);
    EXPECT_EQ(shape->GetAppearance()->NodeName, "red-fx");
    TMaterialNode* material = shape->GetMaterial();
    EXPECT_EQ(Components(material->FdDiffuseColor->Value()), Components(TVector3Single{1, 0, 0}));
    EXPECT_FLOAT_EQ(material->FdTransparency->Value(), 0.25f);
    EXPECT_FLOAT_EQ(material->FdShininess->Value(), 0.5f);

    // A colour of three numbers is not a Collada colour.
    EXPECT_THROW(ReadCollada("<library_effects><effect id=\"e\"><profile_COMMON><technique><lambert><diffuse>"
                             "<color>1 0 0</color></diffuse></lambert></technique></profile_COMMON></effect>"
                             "</library_effects>"),
                 EConvertError);
}

TEST(ColladaCamerasAndLights, OpticsAndLightKinds)
{
    auto root = ReadCollada(
        "<library_cameras><camera id=\"Camera-1\"><optics><technique_common><perspective><yfov>45</yfov>"
        "<znear>0.1</znear><zfar>1000</zfar></perspective></technique_common></optics></camera>"
        "<camera id=\"ortho\"><optics><technique_common><orthographic><xmag>2</xmag></orthographic>"
        "</technique_common></optics></camera></library_cameras>"
        "<library_lights><light id=\"amb\"><technique_common><ambient><color>0.2 0.2 0.2</color></ambient>"
        "</technique_common></light><light id=\"spot\"><technique_common><spot><falloff_angle>45</falloff_angle>"
        "</spot></technique_common><extra><technique profile=\"blender\"><dist>30</dist></technique></extra></light>"
        "</library_lights><library_visual_scenes><visual_scene id=\"vs\"><node>"
        "<instance_camera url=\"#Camera-1\"/><instance_camera url=\"#ortho\"/><instance_light url=\"#amb\"/>"
        "<instance_light url=\"#spot\"/></node></visual_scene></library_visual_scenes>");
    TTransformNode* node = FirstNode(*root);
    ASSERT_EQ(node->FdChildren->Count(), 4);

    auto* camera = dynamic_cast<TGroupNode*>(node->FdChildren->GetItem(0));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->NodeName, "Camera-1");
    auto* viewpoint = dynamic_cast<TViewpointNode*>(camera->FdChildren->GetItem(0));
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_EQ(viewpoint->NodeName, "Camera-1_viewpoint");
    EXPECT_NEAR(viewpoint->FdFieldOfView->Value(), Pi / 4, 1e-6f);
    auto* navigation = dynamic_cast<TNavigationInfoNode*>(camera->FdChildren->GetItem(1));
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->NodeName, "Camera-1_navigation_info");
    EXPECT_FLOAT_EQ(navigation->FdAvatarSize->Items().Items(0), 0.2f);
    EXPECT_FLOAT_EQ(navigation->FdVisibilityLimit->Value(), 1000);

    auto* ortho = dynamic_cast<TOrthoViewpointNode*>(
        dynamic_cast<TGroupNode*>(node->FdChildren->GetItem(1))->FdChildren->GetItem(0));
    ASSERT_NE(ortho, nullptr);
    std::vector<float> fieldOfView;
    for (std::int32_t i = 0; i < ortho->FdFieldOfView->Count(); ++i)
        fieldOfView.push_back(ortho->FdFieldOfView->Items().Items(i));
    EXPECT_EQ(fieldOfView, (std::vector<float>{-2, -1, 2, 1}));

    auto* ambient = dynamic_cast<TPointLightNode*>(node->FdChildren->GetItem(2));
    ASSERT_NE(ambient, nullptr);
    EXPECT_TRUE(ambient->FdGlobal->Value());
    EXPECT_FLOAT_EQ(ambient->FdIntensity->Value(), 0);
    EXPECT_FLOAT_EQ(ambient->FdAmbientIntensity->Value(), 1);
    EXPECT_FLOAT_EQ(ambient->FdRadius->Value(), 3.4e38f);
    EXPECT_EQ(Components(ambient->FdColor->Value()), Components(TVector3Single{0.2f, 0.2f, 0.2f}));

    auto* spot = dynamic_cast<TSpotLightNode*>(node->FdChildren->GetItem(3));
    ASSERT_NE(spot, nullptr);
    EXPECT_NEAR(spot->FdCutOffAngle->Value(), Pi / 4, 1e-6f);
    EXPECT_FLOAT_EQ(spot->FdRadius->Value(), 30);
}

TEST(ColladaCamerasAndLights, InstancesWithoutUsableUrlsWarn)
{
    TWarningCapture warnings;
    auto root = ReadCollada(
        "<library_cameras><camera id=\"c\"/></library_cameras><library_visual_scenes><visual_scene id=\"vs\"><node>"
        "<instance_camera url=\"c\"/><instance_light url=\"#none\"/><instance_geometry url=\"#nogeom\"/>"
        "<instance_controller url=\"#noctl\"/></node></visual_scene></library_visual_scenes>");
    const std::vector<std::string> expected{
        "No <optics> inside camera",
        "Element <instance_camera> missing url attribute (that has to start with #)",
        "<node> instantiates non-existing element \"none\"",
        "<node> instantiates non-existing <geometry> element \"nogeom\"",
        "<node> instantiates non-existing <controller> element \"noctl\"",
    };
    EXPECT_EQ(warnings.Messages(), expected);
}

TEST(ColladaControllers, BindShapeMatrixPlacesTheGeometry)
{
    auto root = ReadCollada(
        "<library_geometries><geometry id=\"geom\"><mesh>" + std::string(Positions)
        + "<triangles><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1 2</p></triangles></mesh></geometry>"
          "</library_geometries><library_controllers><controller id=\"plain\"><skin source=\"#geom\"/></controller>"
          "<controller id=\"moved\"><skin source=\"#geom\"><bind_shape_matrix>1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1"
          "</bind_shape_matrix></skin></controller></library_controllers>"
          "<library_visual_scenes><visual_scene id=\"vs\"><node><instance_controller url=\"#plain\"/>"
          "<instance_controller url=\"#moved\"/></node></visual_scene></library_visual_scenes>");
    TTransformNode* node = FirstNode(*root);
    ASSERT_EQ(node->FdChildren->Count(), 2);
    auto* plain = dynamic_cast<TGroupNode*>(node->FdChildren->GetItem(0));
    auto* moved = dynamic_cast<TMatrixTransformNode*>(node->FdChildren->GetItem(1));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->FdMatrix->Value()[3][0], 2);
    // Two instances: two shapes, one geometry node.
    EXPECT_EQ(Shapes(*plain).at(0)->FdGeometry->Value(), Shapes(*moved).at(0)->FdGeometry->Value());
}

TEST(ColladaEffects, SamplerChainAndDirectImageTextures)
{
    const std::string images =
        "<library_images><image id=\"img\"><init_from>maps/wood.png</init_from></image></library_images>";
    auto effect = [](const std::string& id, const std::string& texture) {
        return "<effect id=\"" + id
            + "\"><profile_COMMON>"
              "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
              "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
              "<technique><lambert><diffuse><texture texture=\""
            + texture
            + "\" texcoord=\"uv\"/></diffuse>"
              "</lambert></technique></profile_COMMON></effect>";
    };
    TWarningCapture warnings;
    auto root =
        ReadCollada(images + "<library_effects>" + effect("viaSampler", "samp") + effect("direct", "img")
                    + effect("nothing", "none")
                    + "</library_effects>"
                      "<library_materials><material id=\"a\"><instance_effect url=\"#viaSampler\"/></material>"
                      "<material id=\"b\"><instance_effect url=\"#direct\"/></material>"
                      "<material id=\"c\"><instance_effect url=\"#missing\"/></material></library_materials>"
                    + Geometry("<triangles material=\"a\"><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1 2</p>"
                               "</triangles><triangles material=\"b\"><input semantic=\"VERTEX\" source=\"#verts\"/>"
                               "<p>0 1 2</p></triangles>"));
    TTransformNode* node = FirstNode(*root);
    const auto shapes = Shapes(*node);
    ASSERT_EQ(shapes.size(), 2u);
    auto* first = dynamic_cast<TImageTextureNode*>(shapes[0]->GetAppearance()->FdTexture->Value());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NodeName, "img");
    EXPECT_EQ(first->FdUrl->Items()[0], "maps/wood.png");
    // The image named directly is the same node.
    EXPECT_EQ(shapes[1]->GetAppearance()->FdTexture->Value(), first);
    const std::vector<std::string> expected{
        "<diffuse> texture refers to missing sampler2D name \"img\". Found <image> with the same id, will use it",
        "<diffuse> texture refers to missing sampler2D name \"none\"",
        "Material \"c\" references non-existing effect \"missing\"",
    };
    EXPECT_EQ(warnings.Messages(), expected);
}

TEST(ColladaEffects, OldStyleMaterialsCarryTheirParameters)
{
    auto root = ReadCollada(
        "<library type=\"MATERIAL\"><material id=\"m\"><shader><technique><pass><program>"
        "<param name=\"DIFFUSE\" type=\"float3\">0 1 0</param><param name=\"SHININESS\" type=\"float\">32</param>"
        "<param name=\"TRANSPARENCY\" type=\"float\">0.5</param><param name=\"AMBIENT\" type=\"float\">1</param>"
        "</program></pass></technique></shader></material></library>"
        "<library type=\"GEOMETRY\"><geometry id=\"g\"><mesh>"
            + std::string(Positions)
            + "<triangles material=\"#m\"><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1 2</p></triangles>"
              "</mesh></geometry></library>"
              "<scene id=\"s\"><node><instance url=\"#g\"/></node></scene>",
        "1.3.1");
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* scene = dynamic_cast<TGroupNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->NodeName, "s");
    auto* node = dynamic_cast<TTransformNode*>(scene->FdChildren->GetItem(0));
    TMaterialNode* material = Shapes(*node).at(0)->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(Components(material->FdDiffuseColor->Value()), Components(TVector3Single{0, 1, 0}));
    EXPECT_FLOAT_EQ(material->FdShininess->Value(), 0.25f);
    EXPECT_FLOAT_EQ(material->FdTransparency->Value(), 0.5f);
    // A colour parameter of the wrong type counts as black.
    EXPECT_FLOAT_EQ(material->FdAmbientIntensity->Value(), 0);
}

TEST(ColladaDocument, UnusedEffectsAndTheImagesOnlyTheyHoldAreFreed)
{
    // No material instances the effect: its appearance goes at the end, and
    // with it the image it alone holds, which the image list named too.
    TWarningCapture warnings;
    auto root = ReadCollada(
        "<library_images><image id=\"img\"><init_from>a.png</init_from></image>"
        "<image id=\"spare\"/></library_images><library_effects><effect id=\"e\"><profile_COMMON><technique>"
        "<phong><diffuse><texture texture=\"img\"/></diffuse></phong></technique></profile_COMMON></effect>"
        "</library_effects><library_cameras><camera id=\"c\"/></library_cameras>");
    EXPECT_EQ(root->FdChildren->Count(), 0);
    EXPECT_EQ(warnings.CountContaining("Found <image> with the same id, will use it"), 1);
}

TEST(ColladaDocument, NodesNestOnlyAsDeepAsTheOtherReadersAllow)
{
    auto nested = [](int depth) {
        std::string text = "<library_visual_scenes><visual_scene id=\"vs\">";
        for (int i = 0; i < depth; ++i)
            text += "<node>";
        for (int i = 0; i < depth; ++i)
            text += "</node>";
        return text + "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#vs\"/></scene>";
    };
    auto root = ReadCollada(nested(MaxX3DNodeNesting));
    TX3DNode* node = FirstNode(*root);
    int depth = 0;
    for (auto* group = dynamic_cast<TTransformNode*>(node); group;
         group = group->FdChildren->Count() ? dynamic_cast<TTransformNode*>(group->FdChildren->GetItem(0)) : nullptr)
        ++depth;
    EXPECT_EQ(depth, MaxX3DNodeNesting);

    try {
        ReadCollada(nested(50000));
        ADD_FAILURE() << "50000 nested nodes were read";
    } catch (const EX3DXmlError& e) {
        EXPECT_EQ(e.Message(), X3DNodeNestingMessage());
    }
    EXPECT_EQ(X3DNodeNesting(), 0);
}
