// Objects with prototypes of their own exported by the editor's core and read back by
// the viewer's engine: a zero size of the prototype stands for its own size, and an
// object left with a value that is no finite number stays out of the scene (with a
// line in the log) while the other objects are all there.
#include "foundation/log_file.h"
#include "tests/core/core_test_support.h"
#include "tests/end_to_end/sample_export.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

namespace {

using mirvale_test::Wide;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class OwnPrototypeExport : public mirvale_test::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        prototype = root / "chair.wrl";
        std::ofstream(prototype) << "#VRML V2.0 utf8\nPROTO Chair [] { Shape { geometry Box { size 1 1 1 } } }\n";
        // A box of the built-in library at (100, 50), the own prototype at (300, 100).
        AddObject(EPlPartType::Rectangle, 100, 50, 60, 40);
        Floor().Parts[0].ZHeight = 80;
        const int index = AddObject(EPlPartType::Rectangle, 300, 100, 50, 50);
        CPlPart& own = Floor().Parts[static_cast<size_t>(index)];
        own.ZHeight = 90;
        own.Caption = u"Chair";
        own.WrlProto = Wide(prototype);
        own.WrlPrototype = u"Chair";
    }

    CPlPart& Own() { return Floor().Parts[1]; }

    // The scene's text; the log of the export in log.
    std::string Export(std::string& log)
    {
        const std::string logPath = root / "mverrlog.txt";
        OpenLogFile(Wide(logPath));
        core->RebuildFloorPlan();
        scenePath = root / "scene.wrl";
        EXPECT_TRUE(core->ExportVrmlScene(Wide(scenePath), Wide("file://" + end_to_end::ShippedLibraryPath()), 0, true,
                                          CPlStringW()));
        CloseLogFile();
        log = ReadText(logPath);
        return ReadText(scenePath);
    }

    // Whether the scene read by the engine has a top-level Transform at the plan point
    // (x, y) on the floor (plan centimetres, one scene unit a metre).
    static bool HasObjectAt(TX3DRootNode& scene, double x, double y)
    {
        for (std::int32_t i = 0; i < scene.FdChildren->Count(); ++i) {
            auto* transform = dynamic_cast<TTransformNode*>(scene.FdChildren->GetItem(i));
            if (!transform)
                continue;
            const TVector3Single t = transform->FdTranslation->Value();
            if (std::fabs(t[0] - x / 100) < 1e-4 && std::fabs(t[1]) < 1e-4 && std::fabs(t[2] - y / 100) < 1e-4)
                return true;
        }
        return false;
    }

    std::string prototype;
    std::string scenePath;
};

TEST_F(OwnPrototypeExport, AZeroSizeStandsForThePrototypesOwnSize)
{
    struct Row {
        const char* what;
        double width, depth, height;
        const char* scale;  // of the Transform around the prototype, none when empty
    } const rows[] = {
        {"zero width", 0, 1, 1, ""},
        {"zero depth and height", 2, 0, 0, "Transform {scale 0.500 1.000 1.000 children"},
        {"sizes of its own", 2, 4, 5, "Transform {scale 0.500 0.250 0.200 children"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Own().WrlProtoWidth = row.width;
        Own().WrlProtoHeight = row.depth;
        Own().WrlProtoZHeight = row.height;
        std::string log;
        const std::string text = Export(log);
        EXPECT_EQ(end_to_end::FirstNonFiniteNumber(text), "");
        if (*row.scale) {
            EXPECT_NE(text.find(row.scale), std::string::npos);
        } else {
            EXPECT_EQ(text.find("Transform {scale"), std::string::npos);
        }
        std::unique_ptr<TX3DRootNode> scene(LoadModelFromUrl(scenePath, false, false));
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(HasObjectAt(*scene, 100, 50)) << "the library box";
        EXPECT_TRUE(HasObjectAt(*scene, 300, 100)) << "the own prototype";
    }
}

TEST_F(OwnPrototypeExport, AnObjectWithANumberThatIsNotFiniteStaysOut)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        double CPlPart::*field;
        double value;
    } const rows[] = {
        {"prototype width inf", &CPlPart::WrlProtoWidth, inf},
        {"prototype height nan", &CPlPart::WrlProtoZHeight, nan},
        {"prototype depth too small to invert", &CPlPart::WrlProtoHeight, 1e-320},
        {"position nan", &CPlPart::PosX, nan},
        {"width inf", &CPlPart::Width, inf},
        {"rotation nan", &CPlPart::Rotation, nan},
        {"tilt -inf", &CPlPart::Rotation3D, -inf},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPlPart& own = Own();
        const CPlPart saved = own;
        own.*row.field = row.value;
        std::string log;
        const std::string text = Export(log);
        own = saved;
        EXPECT_EQ(end_to_end::FirstNonFiniteNumber(text), "");
        EXPECT_NE(log.find("object \"Chair\" left out"), std::string::npos) << log;
        std::unique_ptr<TX3DRootNode> scene(LoadModelFromUrl(scenePath, false, false));
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(HasObjectAt(*scene, 100, 50)) << "the library box";
        EXPECT_FALSE(HasObjectAt(*scene, 300, 100)) << "the spoilt object";
    }
}

}  // namespace
