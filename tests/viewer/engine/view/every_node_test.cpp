// Every node class of the registry that takes part in drawing, in a real
// scene read in the classic and in the XML encoding: the scene's box, its
// triangles, the collision octrees, each shape's triangle octree and a pick
// through it, the vertex arrays and one frame.
#include "tests/viewer/engine/view/every_node_scenes.h"
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

using namespace every_node;

namespace {

TX3DRootNode* ReadClassicText(const std::string& text)
{
    std::unique_ptr<TPeekCharStream> stream(
        new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, 4096));
    return LoadX3DClassicStream(*stream, "");
}

// The XML file of the same graph.
std::string XmlFileOf(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, {3, 3}, TX3DEncoding::xeXml);
    root.SaveToStream(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    const std::string body = bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.3\" profile=\"Full\">\n<Scene>\n" + body
        + "</Scene>\n</X3D>\n";
}

// Each class with the kind of file that reads it; a class that no file
// version reads fails the test.
void ForEachClass(const std::vector<TX3DNodeClass>& classes,
                  const std::function<void(TX3DNodeClass, TFileKind)>& handler)
{
    ASSERT_FALSE(classes.empty());
    for (TX3DNodeClass nodeClass : classes) {
        SCOPED_TRACE(nodeClass->ClassName);
        if (const std::optional<TFileKind> kind = FileKindOf(nodeClass))
            handler(nodeClass, *kind);
        else
            ADD_FAILURE() << "no file version reads its type name as this class";
    }
}

struct TOutcome {
    TBox3D Box = EmptyBox3D;
    std::int32_t LitPixels = 0;
    // The warnings of the run, shown when an expectation fails.
    std::string Warnings;
    // Those of them given more than once.
    std::string Repeated;
};

// A change made to a graph after reading and before the chain runs.
using TGraphChange = std::function<void(TX3DRootNode&)>;

// The index lists of the graph's first geometry node, by field name.
std::map<std::string, TMFLong*> IndexFieldsOfGeometry(TX3DRootNode& root)
{
    std::map<std::string, TMFLong*> fields;
    TX3DNode* geometry = nullptr;
    root.EnumerateNodes(
        &TAbstractGeometryNode::ClassInfo, [&](TX3DNode* node) { geometry = geometry ? geometry : node; }, false);
    if (!geometry)
        return fields;
    for (std::int32_t i = 0; i < geometry->FieldsCount(); ++i)
        if (auto* list = dynamic_cast<TMFLong*>(geometry->Field(i)))
            fields[list->Name()] = list;
    return fields;
}

// The list with one item replaced by the value: the second of a longer list, the
// only one of a single item; an empty list becomes a small list around the value.
void PutWrongItem(TMFLong& list, std::int32_t value)
{
    if (list.Items().Count() == 0) {
        for (std::int32_t item : {0, value, 2})
            list.Items().Add(item);
        return;
    }
    list.Items()[std::min<std::int32_t>(1, list.Items().Count() - 1)] = value;
}

// The same warning given more than once in one run.
std::string RepeatedWarnings(const std::vector<std::string>& warnings)
{
    std::map<std::string, int> seen;
    std::string repeated;
    for (const std::string& warning : warnings)
        if (++seen[warning] == 2)
            repeated += warning + "\n";
    return repeated;
}

class EveryNode : public view_test::TManagerFixture {
protected:
    // The whole chain over a classic file, then over its XML form when the
    // file is X3D; every way through it gives the same outcome. The change,
    // when given, is made to each graph read.
    std::vector<TOutcome> RunEncodings(TFileKind kind, const std::string& classic, const TGraphChange& change = {})
    {
        std::vector<TOutcome> outcomes;
        std::string xml;
        {
            SCOPED_TRACE(classic);
            std::unique_ptr<TX3DRootNode> root(ReadOrFail([&] { return ReadClassicText(classic); }));
            if (!root)
                return outcomes;
            if (change)
                change(*root);
            if (kind == TFileKind::X3D)
                xml = XmlFileOf(*root);
            outcomes.push_back(Run(root.release()));
        }
        if (!xml.empty()) {
            SCOPED_TRACE(xml);
            if (TX3DRootNode* root = ReadOrFail([&] { return LoadX3DXmlDocument(xml, ""); })) {
                if (change)
                    change(*root);
                outcomes.push_back(Run(root));
            }
        }
        return outcomes;
    }

private:
    template <class TRead> static TX3DRootNode* ReadOrFail(TRead&& read)
    {
        try {
            return read();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "reading raised: " << e.what();
            return nullptr;
        }
    }

    // Loading, box, triangles, octrees, arrays and a frame; the scene is
    // gone afterwards. A shape left out for an error fails the test.
    TOutcome Run(TX3DRootNode* root)
    {
        scene_test::TWarningCatcher warnings;
        TOutcome outcome;
        try {
            Scene = std::make_unique<TZidariScene>(nullptr);
            Scene->LoadRootNode(root, true);
            Scene->SetSpatial((1u << ssRendering) | (1u << ssDynamicCollisions) | (1u << ssVisibleTriangles)
                              | (1u << ssCollidableTriangles));
            outcome.Box = Scene->BoundingBox();
            EXPECT_GE(Scene->SceneTriangleCount(false), 0);
            EXPECT_GE(Scene->SceneTriangleCount(true), 0);
            Scene->OctreeRendering();
            Scene->OctreeDynamicCollisions();
            Scene->OctreeVisibleTriangles();
            Scene->OctreeCollidableTriangles();
            TShapeTreeIterator it(Scene->ShapeTree(), false);
            while (it.Advance()) {
                it.Current()->LocalTriangulate(true,
                                               [](TShape*, const TTriangle3Single&, const TTriangle3Single&,
                                                  const TTriangle4Single&, const TFaceIndex&) {});
                PickThroughTriangleOctree(*it.Current());
            }
            if (!outcome.Box.IsEmpty())
                Scene->RayCollision(
                    VectorAdd(outcome.Box.Middle(), TVector3Single{0, 0, 10 * outcome.Box.MaxSize(false, 1)}),
                    {0, 0, -1}, {});

            Manager->Items().Add(Scene.get());
            Manager->SetMainScene(Scene.get());
            Manager->SetCamera(Manager->CreateCameraForWorld());
            Frame();
            outcome.LitPixels = LitPixels();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
        Manager->SetMainScene(nullptr);
        Manager->Items().Clear();
        Scene.reset();
        for (const std::string& warning : scene_test::Warnings()) {
            EXPECT_EQ(warning.find("left out"), std::string::npos) << warning;
            outcome.Warnings += warning + "\n";
        }
        outcome.Repeated = RepeatedWarnings(scene_test::Warnings());
        return outcome;
    }

    // The shape's own triangle octree, and rays along each axis through the
    // middle of its box: what they hit lies in the box.
    static void PickThroughTriangleOctree(TShape& shape)
    {
        shape.SetSpatialStructures(1u << sssTriangleOctree);
        TTriangleOctree* octree = shape.OctreeTriangles();
        ASSERT_NE(octree, nullptr);
        const TBox3D box = shape.LocalBoundingBox();
        if (box.IsEmpty()) {
            EXPECT_EQ(octree->CountTriangles(), 0);
            return;
        }
        const float margin = box.MaxSize(false, 1);
        for (int axis = 0; axis < 3; ++axis) {
            TVector3Single start = box.Middle(), direction{0, 0, 0};
            start[axis] = box[1][axis] + margin;
            direction[axis] = -1;
            TVector3Single hit;
            float distance = 0;
            if (octree->RayCollision(hit, distance, start, direction, true, nullptr, false, nullptr)) {
                SCOPED_TRACE(axis);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(hit[i], box[0][i] - margin * 1e-3f);
                    EXPECT_LE(hit[i], box[1][i] + margin * 1e-3f);
                }
            }
        }
    }

    std::int32_t LitPixels()
    {
        const std::unique_ptr<TRGBImage> picture = render_test::GrabPicture(*Context);
        std::int32_t lit = 0;
        for (std::uint32_t y = 0; y < picture->Height(); ++y)
            for (std::uint32_t x = 0; x < picture->Width(); ++x) {
                const TVector3Byte pixel = render_test::PixelAt(*picture, x, y);
                if (pixel[0] > 32 || pixel[1] > 32 || pixel[2] > 32)
                    ++lit;
            }
        return lit;
    }
};

}  // namespace

TEST_F(EveryNode, EveryGeometryClassInAShapeHasAFiniteBoxAndTheDrawnOnesLightPixels)
{
    ForEachClass(GeometryClasses(), [this](TX3DNodeClass nodeClass, TFileKind kind) {
        for (const TOutcome& outcome :
             RunEncodings(kind, GeometryScene(kind, std::string(nodeClass->TypeName) + " { }")))
            EXPECT_TRUE(outcome.Box.IsEmpty() || BoxIsFinite(outcome.Box));

        const auto sample = GeometrySamples().find(nodeClass->ClassName);
        if (sample == GeometrySamples().end()) {
            ADD_FAILURE() << "no small valid instance in the table";
            return;
        }
        for (const TOutcome& outcome : RunEncodings(kind, GeometryScene(kind, sample->second.Instance))) {
            EXPECT_TRUE(outcome.Box.IsEmpty() || BoxIsFinite(outcome.Box));
            EXPECT_EQ(!outcome.Box.IsEmpty(), sample->second.Drawn) << outcome.Warnings;
            EXPECT_EQ(outcome.LitPixels > 0, sample->second.Drawn) << outcome.LitPixels << " pixels lit\n"
                                                                   << outcome.Warnings;
        }
    });
}

TEST_F(EveryNode, EveryOtherClassThatTakesPartInDrawingIsDrawnWhereItBelongs)
{
    ForEachClass(DrawingClasses(), [this](TX3DNodeClass nodeClass, TFileKind kind) {
        for (const TOutcome& outcome : RunEncodings(kind, DrawingScene(kind, nodeClass)))
            EXPECT_TRUE(outcome.Box.IsEmpty() || BoxIsFinite(outcome.Box));
    });
}

// Every index list of every geometry class's sample with an item past the
// coordinates, negative or huge: the chain runs through without a fault, the
// box stays finite, and no warning is given twice for the one wrong item.
TEST_F(EveryNode, EveryGeometryClassWithAWrongIndexSkipsItAndWarnsOnce)
{
    const std::int32_t wrongItems[] = {99, -7, std::numeric_limits<std::int32_t>::max(),
                                       std::numeric_limits<std::int32_t>::min()};
    std::int32_t listsChanged = 0;
    ForEachClass(GeometryClasses(), [&](TX3DNodeClass nodeClass, TFileKind kind) {
        const auto sample = GeometrySamples().find(nodeClass->ClassName);
        if (sample == GeometrySamples().end())
            return;  // the test above fails for it
        const std::string scene = GeometryScene(kind, sample->second.Instance);
        std::unique_ptr<TX3DRootNode> root(ReadClassicText(scene));
        for (const auto& [name, list] : IndexFieldsOfGeometry(*root))
            for (std::int32_t wrong : wrongItems) {
                SCOPED_TRACE(name + " with " + std::to_string(wrong));
                ++listsChanged;
                const auto change = [&name = name, wrong](TX3DRootNode& graph) {
                    PutWrongItem(*IndexFieldsOfGeometry(graph).at(name), wrong);
                };
                for (const TOutcome& outcome : RunEncodings(kind, scene, change)) {
                    EXPECT_TRUE(outcome.Box.IsEmpty() || BoxIsFinite(outcome.Box));
                    EXPECT_EQ(outcome.Repeated, "") << outcome.Warnings;
                }
            }
    });
    EXPECT_GT(listsChanged, 0);
}

// Every class whose fields name files, with every entry that is no regular
// file in them (a pipe, whose opening would wait for good, a folder, a link
// loop, a link to the pipe, a device): nothing opens the pipe, a refused
// opening says why, and the rest is drawn.
TEST_F(EveryNode, EveryClassNamingFilesRefusesEntriesThatAreNoRegularFiles)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "every-node-urls-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    {
        TIrregularFiles entries(folder);
        int refused = 0;
        ForEachClass(UrlClasses(), [&](TX3DNodeClass nodeClass, TFileKind kind) {
            // A single file name takes one entry at a time.
            std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
            std::vector<std::vector<std::string>> runs;
            if (dynamic_cast<const TSFString*>(UrlFields(*instance).front()))
                for (const std::string& file : entries.Paths())
                    runs.push_back({file});
            else
                runs.push_back(entries.Paths());
            for (const std::vector<std::string>& named : runs) {
                const std::string scene = UrlScene(kind, nodeClass, named);
                ASSERT_FALSE(scene.empty())
                    << "no node takes it in its field " << instance->DefaultContainerField.View();
                SCOPED_TRACE(scene);
                for (const TOutcome& outcome : RunEncodings(kind, scene)) {
                    EXPECT_GT(outcome.LitPixels, 0) << outcome.Warnings;
                    std::istringstream lines(outcome.Warnings);
                    for (std::string line; std::getline(lines, line);)
                        if (line.find("Unable to open file \"" + folder) != std::string::npos) {
                            ++refused;
                            EXPECT_TRUE(every_node::SaysWhyTheOpeningWasRefused(line)) << line;
                        }
                }
            }
            EXPECT_FALSE(entries.PipeWasOpened());
        });
        EXPECT_GT(refused, 0);
    }
    std::filesystem::remove_all(folder);
}
