// Draws the thumbnail strip of the program's object library: one 56 × 56 cell per object
// of the library file, in the file's order, eight cells a row, each object drawn as the
// library panel draws it without pictures, smoothed. Cell n (from 1) belongs to the
// file's n-th object, which names it with Lib3DImgIdx.
//
//   make_library_strip <Library.mvl> <library.png>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "core/application_core.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "foundation/app_helper.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"

namespace {

constexpr int kCell = 56;
constexpr int kColumns = 8;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_library_strip <Library.mvl> <library.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    CPlAppHelperDesktop helper;
    SetAppHelperCallback(&helper);
    auto core = std::make_unique<CPlAppCore>();
    core->InstallServices();
    core->ResetProject();
    core->m_userLibrary.Load(Utf8ToWide(CPlStringA(argv[1])), kPlLibLoadBuiltIn);
    const int count = core->m_userLibrary.GetPartCount();
    if (count == 0) {
        std::fprintf(stderr, "no objects in %s\n", argv[1]);
        return 1;
    }

    const int rows = (count + kColumns - 1) / kColumns;
    QImage strip(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
    strip.fill(Qt::white);
    // Each cell on a context of its own, as the library panel draws its items.
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
        QImage cell(kCell, kCell, QImage::Format_RGB32);
        cell.fill(Qt::white);
        {
            CPlDeviceContext device(&cell);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
            core->DrawLibraryObjectPreview(*dc, core->m_userLibrary.Parts[i], false, 0, 0, kCell, kCell);
        }
        painter.drawImage((i % kColumns) * kCell, (i / kColumns) * kCell, cell);
    }
    painter.end();
    core.reset();
    SetAppHelperCallback(nullptr);
    if (!strip.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%d cells\n", count);
    return 0;
}
