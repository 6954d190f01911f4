#include "dialogs/thumb_select_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <memory>

#include "core/application_core.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/library_pages.h"
#include "drawing/pic_buf.h"
#include "foundation/log_file.h"
#include "objects/part.h"
#include "objects/part_types.h"

namespace {

constexpr int kVariantCell = 100;
constexpr uint32_t kBackground = 0xFAF3EE;

// The pixel rectangle of the 1-based cell.
QRect CellRect(const SPlThumbGrid& grid, int cell)
{
    if (grid.Columns <= 0 || cell < 1)
        return QRect();
    const int column = (cell - 1) % grid.Columns;
    const int row = (cell - 1) / grid.Columns;
    return QRect(column * grid.CellWidth, row * grid.CellHeight, grid.CellWidth, grid.CellHeight);
}

void PaintBackground(CPlDC& dc, int width, int height)
{
    const bool antialias = dc.SetAntialias(false);
    dc.PushPen(kPlPenNull, 0, 0, 255);
    dc.PushBrush(kPlBrushSolid, kBackground, 0, 255);
    dc.Rectangle(0, 0, width + 1, height + 1);
    dc.PopBrush();
    dc.PopPen();
    dc.SetAntialias(antialias);
}

void PaintSelectedCell(CPlDC& dc, const QRect& cell)
{
    if (cell.isEmpty())
        return;
    const int x0 = cell.left(), y0 = cell.top();
    const int x1 = x0 + cell.width() - 1, y1 = y0 + cell.height() - 1;
    dc.PushPen(kPlPenSolid, 1, 0xFF9933, 255);
    dc.PushBrush(kPlBrushSolid, 0xFFEFE0, 0, 255);
    dc.RoundRect(x0, y0, x1, y1, 2);
    const bool antialias = dc.SetAntialias(false);
    dc.PushPen(kPlPenNull, 0, 0, 255);
    CPlIntRect area;
    IntRectSet(area, x0, y0, x1, y1);
    dc.PushGradientBrush(0xFFEDDA, 0xFFD9B4, 90, area);
    dc.Rectangle(x0 + 3, y0 + 3, x1, y1);
    dc.PopBrush();
    dc.PopPen();
    dc.PopBrush();
    dc.PopPen();
    dc.SetAntialias(antialias);
}

}  // namespace

SPlThumbGrid StripGrid(int pictureWidth, int pictureHeight, QSize available)
{
    SPlThumbGrid grid;
    grid.Columns = std::max(0, pictureWidth / kPlThumbnailSize);
    grid.CellCount = grid.Columns * std::max(0, pictureHeight / kPlThumbnailSize);
    if (pictureWidth <= available.width() && pictureHeight <= available.height()) {
        grid.CellWidth = grid.CellHeight = kPlThumbnailSize;
        grid.ImageWidth = pictureWidth;
        grid.ImageHeight = pictureHeight;
        return grid;
    }
    const double byWidth = pictureWidth > 0 ? static_cast<double>(available.width()) / pictureWidth : 0.0;
    const double byHeight = pictureHeight > 0 ? static_cast<double>(available.height()) / pictureHeight : 0.0;
    const double scale = std::max(0.0, byWidth <= byHeight ? byWidth : byHeight);
    grid.CellWidth = grid.CellHeight = static_cast<int>(scale * kPlThumbnailSize);
    grid.ImageWidth = grid.CellWidth * grid.Columns;
    // A strip narrower than a cell has no columns, hence no rows.
    grid.ImageHeight = grid.Columns > 0 ? grid.CellCount / grid.Columns * grid.CellHeight : 0;
    return grid;
}

SPlThumbGrid VariantGrid(int count, int availableWidth)
{
    SPlThumbGrid grid;
    grid.CellWidth = grid.CellHeight = kVariantCell;
    grid.CellCount = std::max(0, count);
    grid.Columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(grid.CellCount))));
    if (grid.Columns * kVariantCell > availableWidth)
        grid.Columns = availableWidth / kVariantCell;
    grid.Columns = std::max(1, grid.Columns);
    const int rows = (grid.CellCount + grid.Columns - 1) / grid.Columns;
    grid.ImageWidth = grid.Columns * kVariantCell;
    grid.ImageHeight = rows * kVariantCell;
    return grid;
}

namespace {

// The picture of the picker: shows the image and forwards the mouse in image pixels.
class CThumbImage final : public QLabel {
public:
    explicit CThumbImage(TFormThumbSelect& form) : QLabel(&form), m_form(form)
    {
        setMouseTracking(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_form.ThumbImageMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_form.ThumbImageMouseUp(); }
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (m_form.HoverColumn() < 0)
            return;
        // The hover frame, inverted over the picture.
        const SPlThumbGrid& grid = m_form.Grid();
        QPainter painter(this);
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(m_form.HoverColumn() * grid.CellWidth, m_form.HoverRow() * grid.CellHeight, grid.CellWidth,
                         grid.CellHeight);
    }

private:
    TFormThumbSelect& m_form;
};

}  // namespace

TFormThumbSelect::TFormThumbSelect(CPlAppCore* core, QWidget* parent) : QDialog(parent, Qt::Tool), m_core(core)
{
    setObjectName(QStringLiteral("FormThumbSelect"));
    setWindowTitle(QStringLiteral("Thumbnail"));
    ThumbImage = new CThumbImage(*this);
    ThumbImage->setObjectName(QStringLiteral("ThumbImage"));
    ThumbImage->move(0, 0);
    LogPrintf("TFormThumbSelect\n");
}

QSize TFormThumbSelect::Available() const
{
    if (availableSpace)
        return availableSpace();
    const QScreen* screen = QApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    const QSize frame = frameGeometry().size() - geometry().size();
    return area - frame;
}

bool TFormThumbSelect::LoadStrip(const CPlStringW& file, int initial)
{
    const CPlLibrary3DImage* strip = m_core != nullptr ? m_core->FindLibrary3DImage(file) : nullptr;
    CPlPicBuf* loaded = nullptr;
    std::unique_ptr<CPlLibrary3DImage> temporary;
    if (strip == nullptr) {
        loaded = file.IsEmpty() ? nullptr : LoadLibraryImage(file);
        if (loaded == nullptr)
            return false;
        temporary = std::make_unique<CPlLibrary3DImage>(file, loaded);
        strip = temporary.get();
    }
    CPlPicBuf* picture = strip->Picture;
    const int width = picture != nullptr ? picture->Width() : 0;
    const int height = picture != nullptr ? picture->Height() : 0;
    m_grid = StripGrid(width, height, Available());
    m_grid.CellCount = strip->CellCount;
    m_hoverColumn = m_hoverRow = -1;
    m_selection = m_grid.CellCount > 0 && initial <= m_grid.CellCount ? initial : -1;

    m_image = QImage(std::max(1, m_grid.ImageWidth), std::max(1, m_grid.ImageHeight), QImage::Format_RGB32);
    {
        CPlDeviceContext device(&m_image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        PaintBackground(*dc, m_grid.ImageWidth, m_grid.ImageHeight);
        const bool alpha = picture != nullptr && picture->HasAlpha();
        const QRect selected = CellRect(m_grid, m_selection);
        if (alpha)
            PaintSelectedCell(*dc, selected);
        if (picture != nullptr && m_grid.ImageWidth > 0 && m_grid.ImageHeight > 0)
            dc->DrawPicture(0, 0, m_grid.ImageWidth, m_grid.ImageHeight, 0.0, picture, true);
        if (!alpha && !selected.isEmpty()) {
            dc->PushBrush(kPlBrushHollow, 0, 0, 255);
            dc->PushPen(kPlPenSolid, 3, 0x0000FF, 255);
            dc->Rectangle(selected.left(), selected.top(), selected.left() + m_grid.CellWidth,
                          selected.top() + m_grid.CellHeight);
            dc->PopPen();
            dc->PopBrush();
        }
    }
    temporary.reset();
    if (loaded != nullptr)
        loaded->Release();
    ShowImage();
    return true;
}

void TFormThumbSelect::ShowPartVariants(CPlPart& part, int current, int kind)
{
    const int count = kind == 0 ? CPlPart::SubTypeCount(part.Type, part.LibObjID)
                                : CPlPart::HandleTypeCount(part.Type, part.LibObjID);
    m_grid = VariantGrid(count, Available().width());
    m_hoverColumn = m_hoverRow = -1;
    m_selection = current + 1;

    double frameWidth = part.Width;
    double frameHeight = part.Type == EPlPartType::Compass ? part.Height : part.ZHeight;
    if (frameWidth <= 0.0 || frameHeight <= 0.0) {
        frameWidth = 100.0;
        frameHeight = 150.0;
    }
    const double byWidth = (kVariantCell - 16) / frameWidth;
    const double byHeight = (kVariantCell - 16) / frameHeight;
    const double scale = byWidth <= byHeight ? byWidth : byHeight;
    const int offsetX = std::max(0, static_cast<int>((kVariantCell - frameWidth * scale) * 0.5 + 0.5));
    const int offsetY = std::max(0, static_cast<int>((kVariantCell - frameHeight * scale) * 0.5 + 0.5));

    m_image = QImage(std::max(1, m_grid.ImageWidth), std::max(1, m_grid.ImageHeight), QImage::Format_RGB32);
    const bool snap = part.SnapToWall;
    const double rotation = part.Rotation;
    const int16_t subType = part.SubType;
    const int16_t handleType = part.HandleType;
    {
        CPlDeviceContext device(&m_image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        PaintBackground(*dc, m_grid.ImageWidth, m_grid.ImageHeight);
        PaintSelectedCell(*dc, CellRect(m_grid, m_selection));
        part.SnapToWall = false;
        part.Rotation = 0.0;
        part.InvalidateCache();
        dc->PushPen(kPlPenSolid, 0, part.LineColor & 0xFFFFFF, 255);
        int x = offsetX, y = offsetY;
        for (int i = 0; i < m_grid.CellCount; ++i) {
            if (i > 0 && i % m_grid.Columns == 0) {
                x = offsetX;
                y += kVariantCell;
            }
            if (kind == 0)
                part.SubType = static_cast<int16_t>(i);
            else
                part.HandleType = static_cast<int16_t>(i);
            part.DrawPreview(*dc, x, y, scale, part.Type == EPlPartType::Compass);
            x += kVariantCell;
        }
        dc->PopPen();
    }
    part.SnapToWall = snap;
    part.Rotation = rotation;
    part.SubType = subType;
    part.HandleType = handleType;
    part.InvalidateCache();
    ShowImage();
}

void TFormThumbSelect::ShowImage()
{
    ThumbImage->setPixmap(QPixmap::fromImage(m_image));
    ThumbImage->resize(m_image.size());
    ThumbImage->update();
}

void TFormThumbSelect::ThumbImageMouseMove(int x, int y)
{
    if (m_grid.CellWidth <= 0 || m_grid.CellHeight <= 0 || x < 0 || y < 0)
        return;
    const int column = x / m_grid.CellWidth;
    const int row = y / m_grid.CellHeight;
    if ((column == m_hoverColumn && row == m_hoverRow) || column >= m_grid.Columns
        || column + row * m_grid.Columns >= m_grid.CellCount)
        return;
    m_hoverColumn = column;
    m_hoverRow = row;
    ThumbImage->update();
}

void TFormThumbSelect::ThumbImageMouseUp()
{
    if (m_hoverColumn >= 0)
        m_selection = m_hoverColumn + m_hoverRow * m_grid.Columns + 1;
    done(QDialog::Accepted);
}

void TFormThumbSelect::showEvent(QShowEvent* event)
{
    resize(m_image.size());
    ThumbImage->resize(m_image.size());
    const QScreen* screen = QApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize area = screen->availableGeometry().size();
        move(std::max(0, (area.width() - frameGeometry().width()) / 2),
             std::max(0, (area.height() - frameGeometry().height()) / 2));
    }
    QDialog::showEvent(event);
    setFocus();
}

void TFormThumbSelect::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}
