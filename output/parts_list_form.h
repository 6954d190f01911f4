#pragma once
// The "Object Listing" window: a table of the objects of the current floor (or of groups
// of equal objects) with caption, ID, size, position, grid cell and price, the total
// price above it, a search box, sorting by column and a row menu with the main window's
// object commands. Rows mirror the plan's selection both ways; a selection made in the
// rows repaints the plan once per burst through a queued call. The window floats as a
// tool window or docks into the main window's right dock panel, and is the source of the
// objects listing copied to the clipboard.

#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string_a.h"
#include "output/list_export_text.h"
#include "output/parts_list_state.h"

class CPlAppCore;
class CPlFloor;
class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TFormListExport;

class TFormPartsList : public QWidget {
public:
    explicit TFormPartsList(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormPartsList() override;

    // ---- Called from outside
    // Rebuilds the columns (when the mask changed) and the rows from the current floor.
    void RefreshListing();
    void Localize();
    // The bracketed unit of the column captions becomes the project's.
    void UpdateUnitCaptions();
    void UpdateColumnCaptions();
    CPlStringA GetWindowState();
    // Reads a stored window state (as the constructor does with PartListingOptions),
    // keeping the window on a screen of that size.
    void ReadWindowState(const CPlStringA& text, int screenWidth, int screenHeight);
    // The object index of the row after / before the row of the object (-1: none).
    int NextObjectIndex(int current) const;
    int PreviousObjectIndex(int current) const;
    bool IsDockedRight() const;
    void BtnDockClick();
    void SetControlsEnabled(bool enabled);
    // The export options, then the listing on the clipboard.
    void CopyToClipboard1Click();
    // The listing of the rows in their displayed order under the options.
    CPlStringW ListingText(const SPlListExportOptions& options) const;

    // ---- Rows (the rules are those of parts_list_rows.h)
    void BuildGroupedList(const CPlFloor& floor);
    int PartViewCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;
    void UpdateTotalPrice();
    // The object of a row, null when its data lies outside the source vector.
    const CPlPart* RowPart(const QTreeWidgetItem& row) const;
    // The colour stripe of a row (red in the low byte); false when none is drawn.
    bool RowStripeColour(const QTreeWidgetItem& row, uint32_t& colour) const;

    // ---- Event handlers
    void FormShow();
    void FormHide();
    void PartViewSelectItem(QTreeWidgetItem* row, bool selected);
    // A right click at the list position: selects the row there and opens the row menu.
    void PartViewMouseDown(const QPoint& position);
    void Properties1Click();
    void PartViewColumnClick(int column);
    void BtnFindClick();
    void ChkGroupedClick();
    void ColSize1Click(QAction* item);
    void Refresh1Click() { RefreshListing(); }
    void FitCaptionColumn();
    // The queued message 1129: one plan repaint and the total for a burst of selections.
    void ListWndProc();

    // ---- What the main window lends
    QDockWidget* RightDockPanel = nullptr;
    std::function<void()> repaintPlan;
    // Runs the main window's command of that name (RemoveObject1, Lock1, Copy1 ...).
    std::function<void(const char*)> runMainCommand;
    // The window was shown (true) or hidden: the main window marks its items.
    std::function<void(bool)> shownChanged;
    std::function<void()> updateRightDockPanel;
    std::function<void()> focusPlan;
    // Replace showing a dialog or a menu (a test answers instead).
    std::function<bool(TFormListExport&)> runExportDialog;
    std::function<void(QMenu*)> showPopup;
    // The beep of a find: 0 nothing given, 1 nothing found.
    std::function<void(int)> beep;

    // ---- Controls
    QWidget* Panel1 = nullptr;
    QToolButton* BtnGroupByType = nullptr;
    QLineEdit* EdFind = nullptr;
    QAction* BtnFind = nullptr;
    QLabel* LbTotalPrice = nullptr;
    QToolButton* BtnColDef = nullptr;
    QToolButton* BtnDock = nullptr;
    QTreeWidget* PartView = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The row menu's items. They carry no object names: the main window finds its own
    // commands of the same names by name, also while this window is docked in it.
    QAction* Properties1 = nullptr;
    QAction* FollowtheLink1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* RemoveObject1 = nullptr;
    QAction* ObjectswithSameColor1 = nullptr;
    QAction* Lock1 = nullptr;
    QAction* LockSize1 = nullptr;
    QAction* Unlock1 = nullptr;
    QAction* Group1 = nullptr;
    QAction* Ungroup1 = nullptr;
    QAction* BringtoFront1 = nullptr;
    QAction* SendtoBack1 = nullptr;
    QAction* OrderbyZposition1 = nullptr;
    QAction* CopyToClipboard1 = nullptr;
    QAction* Refresh1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* Columns1 = nullptr;
    TFormListExport* ExportForm = nullptr;

    // ---- State
    int ColumnMask() const { return m_state.ColumnMask; }
    bool Grouped() const;
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // The arrow image of the sort column: 1 ascending, 0 descending.
    int SortArrowImage() const { return m_sortAscending ? 1 : 0; }
    const std::vector<CPlPart>& GroupedRows() const { return m_groupRows; }
    const std::vector<CPartGroupIds>& GroupMembers() const { return m_groupIds; }
    // The kind of each present column, in column order.
    const std::vector<int>& ColumnKinds() const { return m_columnKinds; }
    const SPlPartsListState& State() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreatePopupMenu();
    QAction* AddMenuItem(QMenu* menu, const QString& text, std::function<void()> handler);
    void StoreColumnWidths();
    void RebuildColumns();
    int ObjectIndexOf(const QTreeWidgetItem& row) const;
    // The row whose object is that index, -1 for none.
    int RowOfObject(int current) const;
    const CPlFloor* Floor() const;
    CPlStringW ColumnCaption(int kind) const;
    void SortRows();
    void PrepareRowMenu(QTreeWidgetItem* under);

    CPlAppCore& m_core;
    SPlPartsListState m_state;
    std::vector<int> m_columnKinds;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
    bool m_refreshing = true;
    bool m_busy = false;
    bool m_repaintPosted = false;
    std::vector<CPlPart> m_groupRows;
    std::vector<CPartGroupIds> m_groupIds;
    // Whether the rows were built grouped (the source vector of their data).
    bool m_rowsGrouped = false;
    int m_sourceCount = 0;
};
