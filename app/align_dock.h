#pragma once
// The alignment palette docked at the bottom of the library panel: the align buttons in
// `AlignToolbar1` with `BtnAlignToolbarDock` beside them in `AlignToolbar3`, the
// distribute, snap and drawing-order buttons in `AlignToolbar2` below. The setting
// AlignPaletteDock chooses these bars or the floating palette.

#include <QAction>
#include <QObject>

#include <vector>

class CPlWrappingToolBar;
class QWidget;
class TForm1;

class CPlAlignDock : public QObject {
public:
    // The bars are made hidden, inside `holder` (the panel's bottom space), which owns them.
    CPlAlignDock(TForm1& window, QWidget* holder);

    bool IsShown() const;
    void SetShown(bool shown);
    // The height the bars take at that width; 0 while they are hidden.
    int Height(int width) const;
    // Places the bars at the top of the holder, as wide as it is.
    void Layout(int width);
    void UpdateButtons();
    // The docked twin of the palette's button of that name; null for none.
    QAction* Button(const QString& name) const;

    CPlWrappingToolBar* AlignToolbar1 = nullptr;
    CPlWrappingToolBar* AlignToolbar2 = nullptr;
    CPlWrappingToolBar* AlignToolbar3 = nullptr;
    QAction* BtnAlignToolbarDock = nullptr;

private:
    TForm1& m_window;
    std::vector<QAction*> m_buttons;
};
