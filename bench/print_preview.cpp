// The print dialog's preview of a plan of 2,000 walls spread over 36 pages: the whole
// UpdatePreview (layout, page grid, walls, text lines) beside drawing the same wall lines
// alone into a bitmap of the preview's size with a plain painter, in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QCheckBox>
#include <cstdlib>
#include <memory>

#include "bench/application.h"
#include "bench/figure.h"
#include "core/application_core.h"
#include "dialogs/print_form.h"
#include "project/floor.h"
#include "foundation/options.h"

namespace {

constexpr int kWalls = 2000;

class CA4Printer : public IPlPrinterReader {
public:
    bool HasPrinter() override { return true; }
    void PageSize(int& width, int& height) override
    {
        width = 4760;
        height = 6815;
    }
    bool ReadMetrics(SPlPrinterMetrics& m) override
    {
        m = {4760, 6815, 600, 600, 100, 100, 4960, 7015, false, false};
        return true;
    }
    int LineHeight(const CPlFont& font, int dpi) override { return static_cast<int>(font.Size * dpi / 72); }
};

struct SPreviewFixture {
    SPreviewFixture()
    {
        bench::Application();
        core = std::make_unique<CPlAppCore>();
        core->ResetProject();
        CPlProject& project = core->m_project;
        project.Width = 2000;
        project.Height = 3000;
        CPlRoomWalls& walls = core->CurrentFloor().RoomWalls;
        walls.walls.clear();
        for (int i = 0; i < kWalls; ++i) {
            CPlWall wall;
            const double x = (i * 37) % 1850;
            const double y = (i * 53) % 2850;
            wall.Set(x, y, x + 150, y + (i % 2 == 0 ? 0 : 150), 0, 10, 250, 250);
            walls.walls.push_back(wall);
        }
        walls.wallCount = kWalls;
        form = std::make_unique<TFormPrint>(*core);
        form->SetPrinterReader(std::make_unique<CA4Printer>());
        form->imageZoom = [] { return 0.5; };
        form->FormShow();
        form->ChkMultiPage->setChecked(true);
        form->ChkMultiPageClick();
        form->RbScale->setChecked(true);
        // 2120 × 3120 cm at 1 : 21 is about 101 × 149 cm: 6 × 6 A4 pages.
        form->EdPrintInScale->setText(QStringLiteral("21"));
    }
    std::unique_ptr<CPlAppCore> core;
    std::unique_ptr<TFormPrint> form;
};

SPreviewFixture& Fixture()
{
    static SPreviewFixture fixture;
    return fixture;
}

void UpdatePreview(benchmark::State& state)
{
    SPreviewFixture& f = Fixture();
    for (auto _ : state)
        f.form->UpdatePreview();
    state.counters["pages"] = f.form->PreviewGrid().across * f.form->PreviewGrid().down;
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("UpdatePreview", "WallLinesAlone", "the print preview of 2,000 walls over 36 pages");

BENCHMARK(UpdatePreview)->Unit(benchmark::kMillisecond);

void WallLinesAlone(benchmark::State& state)
{
    SPreviewFixture& f = Fixture();
    QImage image(200, 200, QImage::Format_RGB32);
    const std::vector<CPlWall>& walls = f.core->CurrentFloor().RoomWalls.walls;
    const double s = 200.0 / 3120.0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(128, 128, 128));
        for (const CPlWall& wall : walls)
            painter.drawLine(QPointF((wall.start.x + 60) * s, (wall.start.y + 60) * s),
                             QPointF((wall.end.x + 60) * s, (wall.end.y + 60) * s));
    }
}
BENCHMARK(WallLinesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
