#pragma once
// The "Layers" tool window: the current floor's view layers, highest on top, with a box
// for visibility; adding, removing, renaming, reordering and merging layers, a layer's
// opacity, the active layer, and whether hidden layers appear in 3D. Every change of the
// document but the active layer and the 3D switch is one undo step of the core.

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

#include "dialogs/wrapping_tool_bar.h"
#include "foundation/string_a.h"

class CPlAppCore;
class CPlViewLayers;
class QAction;
class QActionGroup;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

// The opacities the window offers, in menu order; the layer stores 100 minus it.
constexpr int kPlLayerOpacities[] = {100, 80, 65, 50, 30, 20, 10};

class TFormLayers : public QWidget {
public:
    explicit TFormLayers(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormLayers() override;

    // The bounds a stored placement "n~left~top~width~height~" gives on a screen of that
    // size; false for a text of nine characters or less, one that does not scan into
    // numbers that fit an int, or a width or height below zero or beyond the screen.
    static bool ParsePlacement(const CPlStringA& text, const QSize& screen, QRect& bounds);

    void Relocalize();
    // Rebuilds the rows from the current floor; the active layer's row is selected.
    void RefreshList();
    // The placement setting: the stored one while docked.
    CPlStringA GetPlacementText() const;
    bool IsDockedLeft() const { return m_docked; }
    // The main window docks and undocks the window; it tells the window which it is.
    void SetDocked(bool docked);
    // Called by the dock button with the state wanted (true: into the left dock panel).
    void SetDockHandler(std::function<void(bool dock)> handler) { m_dockHandler = std::move(handler); }
    // Called when the window is closed (the main window unticks its menu item).
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    void UpdateButtons();

    // The text drawn at the right end of the row: "Opacity: 80%" for a layer with
    // transparency, empty without.
    QString RowOpacityText(int row) const;
    // The layer shown in the row of a list of count rows, and back.
    static int LayerOfRow(int row, int count) { return count - row - 1; }

    // ---- Handlers
    void BtnAddClick();
    void BtnRemoveClick();
    void BtnRenameClick();
    void BtnMoveUpClick();
    void BtnMoveDownClick();
    void BtnMergeAllClick();
    void BtnMergeVisibleClick();
    void Btn3DAllClick();
    void BtnDockClick();
    void OpacityPopupPopup();
    void Opacity100Click(int tag);

    CPlWrappingToolBar* ToolBar1;
    QAction* BtnAdd;
    QAction* BtnRemove;
    QAction* BtnRename;
    QAction* BtnMoveUp;
    QAction* BtnMoveDown;
    QToolButton* BtnOpacity;
    QAction* BtnMergeAll;
    QAction* BtnMergeVisible;
    QAction* Btn3DAll;
    QAction* BtnDock;
    QListWidget* LvLayers;
    QMenu* OpacityPopup;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class CRowPainter;

    CPlViewLayers& Layers() const;
    // The layer of the selected row, -1 without a selection.
    int SelectedLayer() const;
    QString RowCaption(int layer) const;
    void RefreshLayersMenu(bool alsoWindow);
    void LvLayersChange(QListWidgetItem* item);
    void LvLayersSelectItem();

    CPlAppCore& m_core;
    QActionGroup* m_opacityGroup;
    bool m_updating = true;
    bool m_noStoredPlacement = true;
    bool m_docked = false;
    // The size it floats in: the designed one until the user or a stored placement sets it.
    QSize m_floatingSize{312, 136};
    std::function<void(bool)> m_dockHandler;
    std::function<void()> m_closeHandler;
};
