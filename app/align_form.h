#pragma once
// The floating alignment palette: buttons that run the main window's align, distribute
// and snap commands, switch "Relative to Room" and change the drawing order (through the
// object menu's items); their enabled states mirror the main window's menu items.

#include <QAction>
#include <QWidget>

#include <vector>

class TForm1;
class QToolBar;

class TFormAlign : public QWidget {
public:
    explicit TFormAlign(TForm1& window);

    // Copies the enabled and checked states of the main window's menu items.
    void UpdateButtons();
    // The palette's texts from the language file; missing items keep the English ones.
    void Relocalize();
    QAction* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* AddButton(QToolBar* bar, QAction* button, QSize size);
    // Hides the palette and shows the docked bars in its place.
    void BtnDockClick();

    TForm1& m_window;
    // The alignment buttons in the order of their table.
    std::vector<QAction*> m_buttons;
};
