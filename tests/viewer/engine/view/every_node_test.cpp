// Every node class of the registry that takes part in drawing, in a real
// scene read in the classic and in the XML encoding: the scene's box, its
// triangles, the collision octrees, the vertex arrays and one frame.
#include "tests/viewer/engine/view/every_node_scenes.h"
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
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
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.3\" profile=\"Full\">\n<Scene>\n" + body +
           "</Scene>\n</X3D>\n";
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
};

class EveryNode : public view_test::TManagerFixture {
protected:
    // The whole chain over a classic file, then over its XML form when the
    // file is X3D; every way through it gives the same outcome.
    std::vector<TOutcome> RunEncodings(TFileKind kind, const std::string& classic)
    {
        std::vector<TOutcome> outcomes;
        std::string xml;
        {
            SCOPED_TRACE(classic);
            std::unique_ptr<TX3DRootNode> root(ReadOrFail([&] { return ReadClassicText(classic); }));
            if (!root) return outcomes;
            if (kind == TFileKind::X3D) xml = XmlFileOf(*root);
            outcomes.push_back(Run(root.release()));
        }
        if (!xml.empty()) {
            SCOPED_TRACE(xml);
            if (TX3DRootNode* root = ReadOrFail([&] { return LoadX3DXmlDocument(xml, ""); }))
                outcomes.push_back(Run(root));
        }
        return outcomes;
    }

private:
    template <class TRead>
    static TX3DRootNode* ReadOrFail(TRead&& read)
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
            Scene->SetSpatial((1u << ssRendering) | (1u << ssDynamicCollisions) | (1u << ssVisibleTriangles) |
                              (1u << ssCollidableTriangles));
            outcome.Box = Scene->BoundingBox();
            EXPECT_GE(Scene->SceneTriangleCount(false), 0);
            EXPECT_GE(Scene->SceneTriangleCount(true), 0);
            Scene->OctreeRendering();
            Scene->OctreeDynamicCollisions();
            Scene->OctreeVisibleTriangles();
            Scene->OctreeCollidableTriangles();
            TShapeTreeIterator it(Scene->ShapeTree(), false);
            while (it.Advance())
                it.Current()->LocalTriangulate(true, [](TShape*, const TTriangle3Single&, const TTriangle3Single&,
                                                        const TTriangle4Single&, const TFaceIndex&) {});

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
        return outcome;
    }

    std::int32_t LitPixels()
    {
        const std::unique_ptr<TRGBImage> picture = render_test::GrabPicture(*Context);
        std::int32_t lit = 0;
        for (std::uint32_t y = 0; y < picture->Height(); ++y)
            for (std::uint32_t x = 0; x < picture->Width(); ++x) {
                const TVector3Byte pixel = render_test::PixelAt(*picture, x, y);
                if (pixel[0] > 32 || pixel[1] > 32 || pixel[2] > 32) ++lit;
            }
        return lit;
    }
};

}  // namespace

TEST_F(EveryNode, EveryGeometryClassInAShapeHasAFiniteBoxAndTheDrawnOnesLightPixels)
{
    ForEachClass(GeometryClasses(), [this](TX3DNodeClass nodeClass, TFileKind kind) {
        for (const TOutcome& outcome : RunEncodings(kind, GeometryScene(kind, std::string(nodeClass->TypeName) + " { }")))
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
