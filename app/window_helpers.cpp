#include "app/window_helpers.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>
#include <QWidget>
#include <atomic>
#include <utility>

#include "foundation/app_helper.h"

namespace {

std::atomic<double> g_dpiScaleFactor{1.0};

// The visual-styles module: none on this system, so every entry point is the default.
void* g_visualStylesModule = nullptr;

bool ScalingApplies(double screenDpi, double factor)
{
    return screenDpi > 96.0 && factor > 1.1;
}

int Scale(int value, double factor)
{
    return static_cast<int>(value * factor + 0.5);
}

double PrimaryScreenDpi()
{
    if (qGuiApp == nullptr)
        return 96.0;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

// Greys the pixels of an image whose pixels are whole bytes, the colour in the first
// three bytes of each pixel (in either order: all three get the same grey).
void GreyPixels(QImage& image, int bytesPerPixel)
{
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += bytesPerPixel) {
            uint8_t grey = DisabledGrey(pixel[2], pixel[1], pixel[0]);
            pixel[0] = grey;
            pixel[1] = grey;
            pixel[2] = grey;
        }
    }
}

// A copy in a format GreyPixels works on, and its pixel size.
QImage GreyableCopy(const QImage& image, int& bytesPerPixel)
{
    switch (image.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: bytesPerPixel = 3; return image.copy();
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888: bytesPerPixel = 4; return image.copy();
    default:
        // Premultiplied and wider formats: grey must not exceed the alpha of a premultiplied
        // pixel, so the copy keeps straight alpha.
        bytesPerPixel = 4;
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

// Draws as the icon it holds, save for the disabled look: that icon's own picture greyed
// by MakeDisabledImages. The icon keeps its name, so a theme's icon stays the theme's.
class CPlGreyedDisabledIconEngine : public QIconEngine {
public:
    explicit CPlGreyedDisabledIconEngine(QIcon icon) : m_icon(std::move(icon)) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Disabled)
            return m_icon.pixmap(size, mode, state);
        QList<QImage> greyed;
        if (!MakeDisabledImages({m_icon.pixmap(size, QIcon::Normal, state).toImage()}, greyed))
            return m_icon.pixmap(size, mode, state);
        return QPixmap::fromImage(greyed.front());
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    QString iconName() override { return m_icon.name(); }
    bool isNull() override { return m_icon.isNull(); }
    QString key() const override { return QStringLiteral("CPlGreyedDisabledIconEngine"); }
    QIconEngine* clone() const override { return new CPlGreyedDisabledIconEngine(m_icon); }

private:
    QIcon m_icon;
};

}  // namespace

uint8_t DisabledGrey(uint8_t red, uint8_t green, uint8_t blue)
{
    int average = (int(blue) + int(green) + int(red)) / 3;
    return static_cast<uint8_t>(average * 110 / 255 + 130);
}

bool MakeDisabledImages(const QList<QImage>& source, QList<QImage>& disabled)
{
    int rows = 0;
    for (const QImage& image : source) {
        if (image.isNull())
            continue;
        if (image.depth() <= 16)
            return false;
        rows += image.height();
    }
    if (rows == 0)
        return false;
    for (const QImage& image : source) {
        int bytesPerPixel = 4;
        QImage copy = image.isNull() ? QImage() : GreyableCopy(image, bytesPerPixel);
        if (!copy.isNull())
            GreyPixels(copy, bytesPerPixel);
        disabled.append(copy);
    }
    return true;
}

std::optional<QIcon> WithDisabledImages(const QIcon& icon, QSize size, double devicePixelRatio)
{
    QList<QImage> pictures;
    for (QIcon::State state : {QIcon::Off, QIcon::On})
        pictures.append(icon.pixmap(size, devicePixelRatio, QIcon::Normal, state).toImage());
    QList<QImage> greyed;
    if (!MakeDisabledImages(pictures, greyed))
        return std::nullopt;
    return QIcon(new CPlGreyedDisabledIconEngine(icon));
}

void SetDpiScaleFactor(double factor)
{
    g_dpiScaleFactor.store(factor);
}

double DpiScaleFactor()
{
    return g_dpiScaleFactor.load();
}

double FormScaleFactor()
{
    if (qGuiApp == nullptr)
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}

int ScaleForDpi(int value, double screenDpi, double factor)
{
    return ScalingApplies(screenDpi, factor) ? Scale(value, factor) : value;
}

int ScaleForDpi(int value)
{
    return ScaleForDpi(value, PrimaryScreenDpi(), DpiScaleFactor());
}

void ScaleToolBarForDpi(QToolBar* bar, double screenDpi, double factor)
{
    if (bar == nullptr || !ScalingApplies(screenDpi, factor))
        return;
    QWidget* parent = bar->parentWidget();
    auto* mainWindow = qobject_cast<QMainWindow*>(parent);
    const bool inToolBarArea = mainWindow != nullptr && mainWindow->toolBarArea(bar) != Qt::NoToolBarArea;
    const bool inLayout = parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(bar) >= 0;
    // Asked before the margins and icons change what the bar would like to be.
    const bool fixedSize = bar->minimumSize() == bar->maximumSize();
    const QSize size = bar->size();
    if ((!inToolBarArea && !inLayout) || bar->isFloating())
        bar->move(Scale(bar->x(), factor), Scale(bar->y(), factor));

    QMargins margins = bar->contentsMargins();
    margins.setLeft(Scale(margins.left(), factor));
    bar->setContentsMargins(margins);
    QSize icons = bar->iconSize();
    bar->setIconSize(QSize(Scale(icons.width(), factor), Scale(icons.height(), factor)));

    if (fixedSize)
        bar->setFixedSize(Scale(size.width(), factor), Scale(size.height(), factor));
    if (bar->property(kPlToolBarGradientProperty).toBool())
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void ScaleToolBarForDpi(QToolBar* bar)
{
    ScaleToolBarForDpi(bar, PrimaryScreenDpi(), DpiScaleFactor());
}

QRect ClientAreaOnScreen(const QMainWindow& window)
{
    const QRect inside = window.geometry();
    int top = inside.top();
    if (const QWidget* bar = window.menuWidget(); bar != nullptr && bar->isVisible())
        top = std::max(top, bar->mapToGlobal(QPoint(0, bar->height())).y());
    return QRect(QPoint(inside.left(), top), inside.bottomRight());
}

QPoint PlaceInClientArea(const QMainWindow& window, const QRect& wantedFrame)
{
    return FitRectToWorkArea(wantedFrame, {}, ClientAreaOnScreen(window)).topLeft();
}

bool ToolBarGradientColorsFor(int major, int minor, const std::function<bool()>& themeActive, uint32_t& start,
                              uint32_t& end)
{
    if (major < 5 || (major == 5 && minor < 1))
        return false;
    if (!themeActive() || major == 5)
        return false;
    if (minor == 2) {
        start = 0xF7F6F5;
        end = 0xF7F6F5;
    } else {
        start = 0xEDDAD3;
        end = 0xF6E6E1;
    }
    return true;
}

bool GetToolBarGradientColors(QWidget*, uint32_t& start, uint32_t& end)
{
    // No Windows version here, hence below 5.1: nothing is loaded.
    return ToolBarGradientColorsFor(
        0, 0,
        [] {
            if (!IsVisualStylesLibraryLoaded())
                LoadVisualStylesLibrary();
            return CVisualStylesXP().IsThemeActive();
        },
        start, end);
}

void LoadVisualStylesLibrary()
{
    // This system has no visual-styles library to load; the module stays none, so every
    // function resolves to its default and no visual style is active.
    g_visualStylesModule = nullptr;
}

bool IsVisualStylesLibraryLoaded()
{
    return g_visualStylesModule != nullptr;
}

void* GetVisualStylesProc(const char*, void* def)
{
    return def;  // without the module every entry point is the default
}

CVisualStylesXP::~CVisualStylesXP()
{
    if (m_theme != nullptr)
        CloseThemeData(m_theme);
}

bool CVisualStylesXP::IsThemeActive()
{
    using IsThemeActiveFn = int (*)();
    auto function = reinterpret_cast<IsThemeActiveFn>(GetVisualStylesProc("IsThemeActive", nullptr));
    return function != nullptr && function() != 0;
}

int32_t CVisualStylesXP::CloseThemeData(void* theme)
{
    using CloseThemeDataFn = int32_t (*)(void*);
    auto function = reinterpret_cast<CloseThemeDataFn>(GetVisualStylesProc("CloseThemeData", nullptr));
    return function != nullptr ? function(theme) : kPlVisualStylesFail;
}

CPlStringW DefaultExportFolder()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlStringW folder = helper != nullptr ? helper->GetDocumentsFolder() : CPlStringW();
    if (folder.IsEmpty())
        folder = u".";
    if (!folder.ends_with(u'/'))
        folder += u"/";
    return folder + u"Mirval Export";
}
