// The plan as a picture file, a clipboard picture and a printout.

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <cmath>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/plan_image_export.h"
#include "core/application_core.h"
#include "core/print_image_size.h"
#include "core/print_size_calculator.h"
#include "core/special_editor.h"
#include "dialogs/print_form.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

// The hourglass for the length of a command.
class CPlBusyCursor {
public:
    CPlBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CPlBusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TForm1::CreateExportCommands()
{
    QMenu* project = Menu(EPlMenu::Project1);
    QMenu* output = new QMenu(QStringLiteral("&Export"), project);
    Register(EPlMenu::Export1, output);
    project->insertMenu(Action(EPlAction::Exit1), output);
    // A picture that could not be written was reported by the command.
    AddCommand(output, EPlAction::SaveAsImage1, QStringLiteral("Save As &Image..."),
               [this] { static_cast<void>(SaveAsImage1Click()); });
    AddCommand(output, EPlAction::CopytoClipboard1, QStringLiteral("Copy to &Clipboard"),
               [this] { CopytoClipboard1Click(); });
    AddCommand(output, EPlAction::HTMLPagewith3D1, QStringLiteral("Web Page with 3D..."),
               [this] { HTMLPagewith3D1Click(); });
    AddCommand(output, EPlAction::PrepareProjectForTransport1, QStringLiteral("Collect for Output..."),
               [this] { PrepareProjectForTransport1Click(); });
    CreatePrintCommands();
}

double TForm1::GetExportZoom(bool large) const
{
    const CPlProject& project = m_core->m_project;
    const double start = CPlOptions::GetInstance()->ExpIn100 ? project.BaseZoom : m_core->m_zoom;
    return ExportZoom(large, start, project.BaseZoom, project.GetExtentX(), project.GetExtentY(),
                      PhysicalMemoryBytes());
}

std::unique_ptr<QImage> TForm1::RenderPlanImage(bool large, const CPlDRect* region, double zoom)
{
    if (zoom == -1.0)
        zoom = GetExportZoom(large);
    const CPlProject& project = m_core->m_project;
    CPlDRect area;
    if (region != nullptr) {
        area = *region;
    } else {
        area.left = -project.SpaceAround[0];
        area.top = -project.SpaceAround[1];
        area.right = area.left + project.GetExtentX();
        area.bottom = area.top + project.GetExtentY();
    }
    // A size beyond the integer range is no image, as an empty one is none.
    const int width = IntegerOrDefault((area.right - area.left) * zoom, 0);
    const int height = IntegerOrDefault((area.bottom - area.top) * zoom, 0);
    if (width <= 0 || height <= 0)
        return nullptr;
    auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull())
        return nullptr;
    image->fill(Qt::white);
    CPlFloor& floor = m_core->CurrentFloor();
    floor.RoomWalls.UpdateJoins();
    {
        CPlDeviceContext device(image.get());
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, PrintInGrey()));
        dc->PushFont(project.CaptionFont);
        dc->SetBkMode(kPlBkTransparent);
        const int originX = TruncateToInt(-area.left * zoom);
        const int originY = TruncateToInt(-area.top * zoom);
        const int flags = ShowCaptions ? kPlPaintCaptions : 0;
        // The plan without selection handles, rubber band or editor marks: background,
        // every object of a visible layer, then the grid labels.
        m_core->PaintPlanBackground(*dc, width, height, zoom, originX, originY, 0, 0, flags);
        m_core->PaintObjects(*dc, width, height, zoom, originX, originY, 0, 0, flags, true);
        m_core->PaintGridLabels(*dc, zoom, originX, originY);
        dc->PopFont();
    }
    floor.RoomWalls.UpdateJoins();
    return image;
}

CPlStringW TForm1::ImageCaptionText(const QDate& today) const
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlProject& project = m_core->m_project;
    const CPlStringW title = m_core->m_projectFileName.ExtractFileTitle();
    CPlStringW date;
    date.Format(u": %d.%d.%d", today.day(), today.month(), today.year());
    return texts.GetMessageText(17, u"Project") + u": " + title + u" (" + CPlStringW(project.Width) + u"x"
        + CPlStringW(project.Height) + u" " + CPlStringW(project.UnitName) + u"), "
        + texts.GetMessageText(7, u"created") + date;
}

void TForm1::StampImageCaption(QImage& image) const
{
    if (!CPlOptions::GetInstance()->ExpAddText)
        return;
    QPainter painter(&image);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    painter.drawText(0, image.height() - metrics.height() + metrics.ascent(),
                     QtText(ImageCaptionText(QDate::currentDate())));
}

CPlStringW TForm1::ChooseImageFile()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    if (m_hooks.chooseFile)
        return m_hooks.chooseFile(true, options.LastOpenFolder, CPlStringW());
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    QFileDialog dialog(this, QtText(texts.GetMessageText(23, u"Save as image")), QtText(options.LastOpenFolder));
    dialog.setObjectName(QStringLiteral("SavePicDialog2"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(
        {QStringLiteral("PNG Portable Network Graphics (*.png)"), QStringLiteral("JPEG (*.jpg)"),
         QStringLiteral("BMP ") + QtText(texts.GetMessageText(24, u"Bitmaps")) + QStringLiteral(" (*.bmp)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CPlStringW();
    return PlText(dialog.selectedFiles().front());
}

void TForm1::ReportOutputFailure(const CPlStringW& target)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_helper->ShowMessageBox(CPlStringW(u"The plan could not be written to:\n") + target,
                             texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
}

bool TForm1::SaveAsImage1Click()
{
    const CPlStringW path = ChooseImageFile().BackslashesToSlashes();
    if (path.IsEmpty())
        return false;
    bool written = false;
    {
        CPlBusyCursor busy;
        std::unique_ptr<QImage> image = RenderPlanImage(true, nullptr, -1.0);
        if (image) {
            StampImageCaption(*image);
            written = WriteImageFile(*image, QtText(path));
            if (!written)
                ReportOutputFailure(path);
        }
    }
    CPlOptions::GetInstance()->LastOpenFolder = path.ExtractFolder();
    return written;
}

void TForm1::CopytoClipboard1Click()
{
    std::unique_ptr<QImage> image = RenderPlanImage(false, nullptr, -1.0);
    if (!image)
        return;
    StampImageCaption(*image);
    QApplication::clipboard()->setImage(*image);
}

namespace {

// A print job's file output: written beside its name and renamed over it only when the
// job completed, so that a failed job leaves no file of its own.
class CPlPrintTarget {
public:
    explicit CPlPrintTarget(QPrinter& printer) : m_printer(printer), m_target(printer.outputFileName())
    {
        printer.setDocName(QStringLiteral("Mirvale Document"));
        if (!m_target.isEmpty()) {
            m_partial = m_target + QStringLiteral(".part");
            printer.setOutputFileName(m_partial);
        }
    }
    // The name the failure report gives.
    QString Name() const { return m_target.isEmpty() ? m_printer.printerName() : m_target; }
    // False when the finished file could not take its name.
    bool Finish(bool completed)
    {
        if (m_partial.isEmpty())
            return completed;
        m_printer.setOutputFileName(m_target);
        bool ok = completed;
        if (completed) {
            QFile::remove(m_target);
            ok = QFile::rename(m_partial, m_target);
        }
        QFile::remove(m_partial);
        return ok;
    }

private:
    QPrinter& m_printer;
    QString m_target;
    QString m_partial;
};

}  // namespace

bool TForm1::PrintVector(QPrinter& printer, const CPlPrintSizeCalculator& page,
                         const std::function<bool(int)>& isPageSelected)
{
    CPlBusyCursor busy;
    CPlPrintTarget target(printer);
    QPainter painter;
    bool begun = false;
    bool failed = false;
    const int pages = page.PagesAcross * page.PagesDown;
    for (int p = 1; p <= pages && !failed; ++p) {
        if (!isPageSelected(p))
            continue;
        if (!begun) {
            begun = painter.begin(&printer);
            failed = !begun;
        } else if (!printer.newPage()) {
            failed = true;
        }
        if (failed)
            break;
        CPlDeviceContext device(&painter);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, CPlOptions::GetInstance()->AntiAliasing, PrintInGrey()));
        m_core->PaintPrintedPage(*dc, p - 1, page);
    }
    if (begun && !painter.end())
        failed = true;
    // Nothing is told when no page was selected at all.
    const bool written = target.Finish(begun && !failed);
    if (!written && (begun || failed))
        ReportOutputFailure(PlText(target.Name()));
    return written;
}

bool TForm1::PrintBitmap(TFormPrint& form)
{
    CPlBusyCursor busy;
    QPrinter& printer = form.Printer();
    const CPrintSizeCalculator dialog = form.PrintCalculator();
    const CPlProject& project = m_core->m_project;
    const CPlPrintConfig choices = form.Choices();
    // The number of the scale text: the typed scale, or the computed one when maximized.
    const CPlStringW scaleField =
        form.RbScale->isChecked() ? PlText(form.EdPrintInScale->text().trimmed()) : CPlStringW();
    const CPlDRect region = PrintDrawingBounds(project, choices.PrintAreaInUse, choices.PrintArea);
    SetPrintInGrey(!choices.PrintInColor);
    std::unique_ptr<QImage> image = RenderPlanImage(false, choices.HasPrintArea() ? &region : nullptr, -1.0);
    SetPrintInGrey(false);
    if (!image || !(region.right > region.left))
        return false;

    const SPlPrintLayout& layout = dialog.Layout;
    const double k = layout.scale;
    const int x0 = layout.originX, y0 = layout.originY;
    const int h = dialog.NoteLineHeight;
    const double unitPixels = image->width() / (region.right - region.left);
    const SPlBitmapScaleBar bar =
        BitmapScaleBar(k * unitPixels, dialog.DpiX, project.GridSize, region.left, region.right, project.Width, x0);
    const CPlStringW scaleText = BitmapScaleText(choices.GridSizeText, choices.ScaleText, bar.length,
                                                 Utf8ToWide(project.UnitName), scaleField, layout.resultScale);
    const int textLeft = static_cast<int>(layout.marginLeft);
    const int textRight = static_cast<int>(layout.drawingWidthPx - layout.marginRight);

    CPlPrintTarget target(printer);
    QPainter painter;
    const bool begun = painter.begin(&printer);
    if (begun) {
        CPlDeviceContext device(&painter);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, false, false));
        dc->SetBkMode(kPlBkTransparent);
        dc->PushFont(form.NoteFont());
        SPlTextSize extent{};
        int textX = bar.left;
        if (!scaleText.IsEmpty() && dc->GetTextExtent(scaleText.CStr(), scaleText.Length(), extent))
            textX = bar.left + (bar.printedLength - extent.cx) / 2;
        if (choices.Title) {
            dc->PushFont(form.TitleFont());
            const int top = static_cast<int>(layout.marginTop) + layout.verticalOffset;
            CPlIntRect box;
            IntRectSet(box, textLeft, top, textRight, top + dialog.TitleLineHeight);
            dc->DrawTextInRect(choices.TitleText.CStr(), box,
                               kPlDtCenter | kPlDtVCenter | kPlDtSingleLine | kPlDtNoPrefix | kPlDtEndEllipsis,
                               0x000000, false);
            dc->PopFont();
        }
        const int width = static_cast<int>(image->width() * k);
        const int height = static_cast<int>(image->height() * k);
        painter.drawImage(QRect(x0, y0, width, height), *image);
        int y = static_cast<int>(y0 + image->height() * k + h);
        if (choices.DrawScale) {
            dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
            dc->Line(bar.left, y - h, bar.left, y - h / 2);
            dc->Line(bar.left, y - 3 * h / 4, bar.left + bar.printedLength, y - 3 * h / 4);
            dc->Line(bar.left + bar.printedLength, y - h, bar.left + bar.printedLength, y - h / 2);
            dc->PopPen();
            dc->TextOutAt(scaleText.CStr(), scaleText.Length(), textX, y - h / 2 + 2, 0, 0x000000);
            y += h;
        }
        const auto note = [&](const CPlStringW& text) {
            CPlIntRect box;
            IntRectSet(box, textLeft, y, textRight, y + h);
            dc->DrawTextInRect(text.CStr(), box, kPlDtLeft | kPlDtSingleLine | kPlDtNoPrefix | kPlDtEndEllipsis,
                               0x000000, false);
        };
        if (choices.Note1) {
            note(choices.Note1Text);
            y += h / 2 + h;
        }
        if (choices.Note2)
            note(choices.Note2Text);
        dc->PopFont();
    }
    const bool ended = begun && painter.end();
    const bool ok = target.Finish(ended);
    if (!ok)
        ReportOutputFailure(PlText(target.Name()));
    return ok;
}
