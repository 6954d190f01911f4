#pragma once
// A bar of small tool buttons that goes on in a further row where the window is too
// narrow for one, so that every button stays in reach: the layers window is as narrow as
// the library panel when it is docked below it. The bar's actions are its buttons'.

#include <QSize>
#include <QWidget>

#include <vector>

class QAction;
class QToolButton;

class CPlWrappingToolBar : public QWidget {
public:
    // Buttons of that size, their pictures two pixels smaller.
    CPlWrappingToolBar(QWidget* parent, QSize buttonSize);

    // A button for the action, which the bar then holds among its actions.
    QToolButton* AddAction(QAction* action);
    // A button made elsewhere (one that opens a menu).
    void AddButton(QToolButton* button);
    void AddSeparator();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the buttons for the width; the height they then take.
    int Arrange(int width, bool move) const;

    QSize m_buttonSize;
    // The buttons in order; null for a separator.
    std::vector<QToolButton*> m_items;
};
