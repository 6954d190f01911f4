#pragma once
// Helpers that adapt forms and tool bars to the machine they run on: grey images for
// disabled tool-bar buttons, scaling of pixel sizes and tool bars for screens above 96
// dots per inch, keeping a form inside the work area of its monitor, and the gradient
// colours of the tool bars where a visual style asks for them.

#include <QIcon>
#include <QImage>
#include <QList>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/string_w.h"
#include "libraries/work_area.h"

class QMainWindow;
class QToolBar;
class QWidget;

// The grey of a disabled button's pixel: ((blue + green + red) / 3) × 110 / 255 + 130,
// each division an integer one; always between 130 and 240.
uint8_t DisabledGrey(uint8_t red, uint8_t green, uint8_t blue);

// Appends a grey copy of every source image to the disabled images (alpha kept). False,
// appending nothing, when an image has 16 bits per pixel or fewer (palette and 16-bit
// images) or the source holds no pixel row; true when at least one row was made grey.
bool MakeDisabledImages(const QList<QImage>& source, QList<QImage>& disabled);

// The icon with a greyed copy (MakeDisabledImages) of its picture at the size shown, in
// both states, for its disabled look; none when no copy can be made.
std::optional<QIcon> WithDisabledImages(const QIcon& icon, QSize size, double devicePixelRatio);

// How much the forms are enlarged on this screen: 1.0 until set. The main window sets
// it once at start-up, before the dialogs scale their tool bars.
void SetDpiScaleFactor(double factor);
double DpiScaleFactor();
// The enlargement of this screen's forms: their texts, and so the laid-out forms, grow
// with the screen's logical dots per inch beyond 96 (1 where the window library scales
// whole windows to device pixels itself).
double FormScaleFactor();

// The value unchanged at 96 dots per inch or fewer, or with a factor of 1.1 or less;
// otherwise value × factor + 0.5, truncated towards zero.
int ScaleForDpi(int value, double screenDpi, double factor);
// The same with the primary screen's dots per inch and the process-wide factor.
int ScaleForDpi(int value);

// The tool-bar property that marks the gradient drawing style (given to the bars that
// get the gradient colours); such a bar switches to captions beside the images when it
// is scaled.
constexpr const char* kPlToolBarGradientProperty = "mirvaleGradientStyle";

// Scales a tool bar under the conditions of ScaleForDpi: a freely placed bar (not in a
// main window's tool-bar area nor in a layout) also its position; always its indent (the
// left content margin) and button size (the icon size); a bar of fixed size that size.
void ScaleToolBarForDpi(QToolBar* bar, double screenDpi, double factor);
void ScaleToolBarForDpi(QToolBar* bar);

// The main window's client area on the screen: its inside below the menu bar.
QRect ClientAreaOnScreen(const QMainWindow& window);
// Where a dialog of the main window goes: the wanted frame's top left corner, the frame
// moved (not resized) into the client area as far as it fits there, never out at its
// left or top edge.
QPoint PlaceInClientArea(const QMainWindow& window, const QRect& wantedFrame);

// The output folder the export dialogs propose at first: "Mirval Export" in the program's
// folder of the user's documents, in the working folder without one.
CPlStringW DefaultExportFolder();

// The tool bars' gradient colours (Windows RGB) for a system version and whether a
// visual style is active (asked only from version 5.1 on): none below 5.1, on 5.x or
// without an active style; on 6.2 a flat bar (0xF7F6F5 twice); otherwise 0xEDDAD3 to
// 0xF6E6E1.
bool ToolBarGradientColorsFor(int major, int minor, const std::function<bool()>& themeActive, uint32_t& start,
                              uint32_t& end);
// For the running system. The window is not used. There are no Windows visual styles
// here, so the bars keep the toolkit's own look (false), as they do on Windows without
// the visual-styles library.
bool GetToolBarGradientColors(QWidget* window, uint32_t& start, uint32_t& end);

// The visual-styles library of Windows, which this system does not have: it is looked
// for on every call until found, its functions are then resolved by name, and without
// it every entry point is the default.
void LoadVisualStylesLibrary();
bool IsVisualStylesLibraryLoaded();
void* GetVisualStylesProc(const char* name, void* def);

// A holder of one theme handle over the visual-styles library.
class CVisualStylesXP {
public:
    CVisualStylesXP() = default;
    // Closes a held theme through the library.
    ~CVisualStylesXP();
    CVisualStylesXP(const CVisualStylesXP&) = delete;
    CVisualStylesXP& operator=(const CVisualStylesXP&) = delete;

    // The library's answer; false without the library or the function.
    bool IsThemeActive();
    // The library's result; E_FAIL without the library or the function.
    int32_t CloseThemeData(void* theme);

    void* Theme() const { return m_theme; }

private:
    void* m_theme = nullptr;
};

// The failure code of CloseThemeData without the library.
constexpr int32_t kPlVisualStylesFail = static_cast<int32_t>(0x80004005u);
