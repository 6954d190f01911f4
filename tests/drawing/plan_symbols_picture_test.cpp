// A few symbols rendered on the anti-aliased back end and compared with reference
// pictures, so that a wrong shape shows. The renders are written to "symbol_pictures/"
// beside the test program; with MIRVALE_UPDATE_REFERENCES=1 they replace the references
// (look at them before keeping them).

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "drawing/plan_symbols.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/fake_symbol_part.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::CFakeDrawingServices;
using mirvale_test::CFakeSymbolPart;

const std::string kReferenceFolder = MIRVALE_TEST_DATA_DIR "/drawing/symbols";

struct SPicture {
    const char* name;
    int32_t id;
    double width;
    double height;
    double x;  // position in plan units
    double y;
    double rotation;
    double zoom;
    int canvasWidth;
    int canvasHeight;
};

const SPicture kPictures[] = {
    {"bed_24", 24, 160, 200, 10, 10, 0, 1.0, 180, 220},
    {"round_table_26", 26, 100, 100, 10, 10, 0, 1.6, 192, 192},
    {"racetrack_table_44", 44, 180, 90, 10, 10, 0, 1.2, 240, 132},
    {"sink_58", 58, 120, 60, 10, 10, 0, 1.6, 224, 128},
    {"double_door_200", 200, 90, 30, 15, 60, 0, 2.0, 240, 200},
    {"stair_65", 65, 200, 80, 40, 10, 20, 1.0, 240, 180},
};

QImage Render(const SPicture& picture)
{
    CFakeDrawingServices services;
    services.hasFloor = true;
    services.floor.floorColor = 0xE0F0F8;
    services.floor.wallsColor = 0x404040;
    services.floor.wallsContour = 0x000000;
    CFakeSymbolPart part(picture.id, picture.width, picture.height, picture.x, picture.y, picture.rotation);
    part.LineColor = 0x202020;
    part.FillColor = 0xC8E0F0;
    part.FrontColorEnable = true;
    part.FrontColor = 0x80C0FF;
    Canvas canvas(picture.canvasWidth, picture.canvasHeight);
    {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), true, false));
        dc->SetAntialias(true);
        dc->SetAlphaInherit(true);
        dc->PushFillBrush(part.FillColor, 0, 255, kPlNoHatchColor);
        dc->PushPen(kPlPenSolid, 0, part.LineColor, 255);
        EXPECT_TRUE(DrawLibraryPartPlan(part, *dc, part.LibObjID, 0, 0, picture.zoom, 0));
        dc->PopPen();
        dc->PopBrush();
    }
    return canvas.Done().convertToFormat(QImage::Format_ARGB32);
}

// Pixels whose channels differ by more than a smoothing step.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y);
            QRgb q = b.pixel(x, y);
            int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += d > 48 ? 1 : 0;
        }
    }
    return count;
}

TEST(PlanSymbolPictureTest, SymbolsMatchTheirReferencePictures)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path out = (error ? std::filesystem::current_path() : program.parent_path()) / "symbol_pictures";
    std::filesystem::create_directories(out);
    const char* update = std::getenv("MIRVALE_UPDATE_REFERENCES");
    bool updating = update != nullptr && std::string(update) == "1";
    for (const SPicture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        QImage image = Render(picture);
        std::string file = std::string(picture.name) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString((out / file).string()), "PNG"));
        std::string reference = kReferenceFolder + "/" + file;
        if (updating) {
            ASSERT_TRUE(image.save(QString::fromStdString(reference), "PNG"));
        }
        QImage expected(QString::fromStdString(reference));
        ASSERT_FALSE(expected.isNull()) << "no reference " << reference;
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(expected.size(), image.size());
        // Smoothing may differ a little between library versions; a wrong shape moves far
        // more pixels than this.
        int allowed = std::max(12, image.width() * image.height() / 500);
        EXPECT_LE(DifferingPixels(image, expected), allowed) << "see " << (out / file).string();
    }
}

// The comparison itself must see a wrong shape: a symbol with one part missing differs.
TEST(PlanSymbolPictureTest, ComparisonSeesAMissingPart)
{
    const SPicture& bed = kPictures[0];
    QImage image = Render(bed);
    SPicture single = bed;
    single.id = 23;  // one pillow instead of two
    QImage other = Render(single);
    EXPECT_GT(DifferingPixels(image, other), std::max(12, image.width() * image.height() / 500));
}

}  // namespace
