#pragma once
// The library panel on the left of the main window: the home view (floor strip, build
// steps, one link per library page) or the objects of one page or of a search, shown as
// thumbnails with captions. An object is taken onto the plan by a mouse drag that drops
// it the moment the pointer enters the plan; the object then follows the pointer until
// the button is released. The bottom of the panel is the dock of the layers window.

#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/library_view_rules.h"
#include "foundation/string_w.h"

class CPlAppCore;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollBar;
class QToolButton;
class TForm1;
class CPlAlignDock;
class TFormLayers;

// The object view: icon mode, no drag and drop of its own.
class CPlLibraryListView : public QListWidget {
public:
    explicit CPlLibraryListView(QWidget* parent);

    // Press, move and release in view coordinates; a handler returns true when it took
    // the event.
    std::function<bool(QMouseEvent*)> mousePressed;
    std::function<bool(QMouseEvent*)> mouseMoved;
    std::function<bool(QMouseEvent*)> mouseReleased;
    std::function<void()> mouseLeft;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class CPlLibraryPanel : public QWidget {
public:
    CPlLibraryPanel(TForm1& window, CPlAppCore& core);

    // ---- Page chooser and object view
    void FillLibraryPageList();
    void RebuildLibraryView();
    // The header and the listed objects' captions renewed, after a change of language or unit.
    void RefreshLibraryCaptions();
    // The page or search on show listed again, as choosing it lists it.
    void RelistShownPage();
    void ReloadLibraryPages();
    // The Add Object menu, then the captions only or the whole page list.
    void RefreshLibraryMenus(bool captionsOnly);
    // Sizes of the thumbnails and the grid, then the page list and the view.
    void InitObjectLibrary();
    void BtnLibHomeClick();
    void CbLibNameChange();
    void ChooseEntry(int entry);
    int ChosenEntry() const;
    SPlLibraryEntry ResolvedEntry() const;

    // ---- Search
    void EdLibSearchChange();
    void EdLibSearchRightButtonClick();
    // The search key of the window: arms the search and focuses the box (the caller
    // checks the editing mode).
    void StartSearch();
    bool LibSearchActive = false;
    bool LibSearchMuted = false;

    // ---- Thumbnails
    void BtnLib3DClick();
    QImage RenderLibraryItemImage(int objectIndex, bool pictures) const;

    // ---- Docks
    // The width that shows every build step and page link of the home view whole, beside
    // the links' scroll bar: the panel's narrowest width too.
    int WidthForWidestItem() const;
    // Whether the layers window sits in the dock (the layers window of its own issue
    // sets it).
    bool layersDocked = false;
    // The layers window, whose list and tool bar follow the panel's enabling.
    TFormLayers* LayersForm = nullptr;
    void UpdateLeftDockHeight();
    bool LibDockResizing = false;
    // The docked alignment bars above the layers window's dock, and the height they take.
    CPlAlignDock* AlignDock = nullptr;
    int AlignBarsHeight() const;

    // ---- Floor strip of the home view
    void RebuildFloorLabels(int floorCount);
    void LayoutFloorLabels(int floorCount, int currentFloor);
    void LbHomeFloor1Click(QLabel* label);

    // ---- Home view sections
    // Collapses or expands the build steps; with a sender the setting flips.
    void BtnLibHideBuildClick(bool fromButton);
    // Groups of the panel by bit: 0x1000 the panel, 0x2 the 3D button, 0x4 the object
    // view, 0x1 the build steps, 0x40 the floor links, 0x8 or 0x10 the chooser, back
    // button and search box, 0x8 the page links, 0x20 the change-what section.
    void EnableHomePanelParts(int parts, bool enable);
    // The change-what section after the core's edit target (kind 0 hides it).
    void UpdateHomeEditPicker(int kind, const CPlStringW& caption, const CPlStringW& properties);
    QToolButton* BtnLibHideBuild = nullptr;
    QLabel* LbHomeEditCaption = nullptr;
    QLabel* ImgHomeEditPicker = nullptr;
    QLabel* LbHomeEditProperties = nullptr;
    // The swatch shows the core's edit target; a click opens its colour dialog.
    void PaintHomeEditPicker();
    void ImgHomeEditPickerClick();
    // The painted background behind the home view's links and the back button's face.
    void PaintHomeBackground(bool repaint);
    void PaintHomeBackButton();
    // From the scroll bar: the position kept within the last full page of links.
    void SbLibHomeScrollScroll(int position);
    QLabel* LibHomeBkgImage = nullptr;
    // Its "tag" property: 0 while in use, -1 when hidden.
    QScrollBar* SbLibHomeScroll = nullptr;

    // ---- The context menu on user library objects
    // Opens the menu for the item under the point (view coordinates); false when no
    // menu belongs there.
    bool PopupLibraryMenu(const QPoint& at);
    QMenu* LibraryMenu() const { return m_menu; }
    void LibRemoveObject1Click();
    void LibTransferToPageClick(int page);
    // Rename, export and import of the user library's objects; each does nothing when
    // its dialog is cancelled.
    void LibRenameObject1Click();
    void LibExportObject1Click();
    void LibImportObject1Click();
    void LibSortClick(int kind);
    // Replaces showing the context menu (a test looks at it instead).
    std::function<void(QMenu*)> showMenu;
    // "Object Properties..." on a library object (its index in the core's library) and
    // "Browse User Library...": the window's properties dialog.
    std::function<void(int index)> editLibraryObject;
    std::function<void()> browseUserLibrary;
    // The name prompt (name in and out, true on OK); the export target (start folder and
    // proposed name in; empty when cancelled; the desktop's save dialog when unset); the
    // files to import (start folder in; the desktop's open dialog when unset).
    std::function<bool(QString& name)> askName;
    std::function<CPlStringW(const CPlStringW& folder, const CPlStringW& name)> chooseExportFile;
    std::function<std::vector<CPlStringW>(const CPlStringW& folder)> chooseImportFiles;

    // ---- Reordering and dropping
    // The item under the view point goes after or before the target as the drop point
    // lies right or left of its centre.
    void LibViewDragDrop(QListWidgetItem* moved, const QPoint& dropPoint);

    // Controls, named as the window names them.
    QComboBox* CbLibName = nullptr;
    QLabel* LbHomeLibSelect = nullptr;
    QToolButton* ImgLibHomeObjBackBtn = nullptr;
    QLineEdit* EdLibSearch = nullptr;
    QAction* SearchClearButton = nullptr;
    QToolButton* BtnLib3D = nullptr;
    CPlLibraryListView* LibView = nullptr;
    QLabel* LbHomeFloor = nullptr;
    QLabel* LbHomeFloor1 = nullptr;
    std::vector<QLabel*> FloorLabels;
    QLabel* LbHomeBuild = nullptr;
    std::vector<QLabel*> BuildLinks;
    QLabel* LbHomeLibrary1 = nullptr;
    std::vector<QLabel*> LibraryLinks;
    QLabel* LbHomeEdit = nullptr;
    QWidget* LibPanelBottomSpace = nullptr;
    QWidget* LeftDockPanel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The band above the dock resizes the docked layers window while the home view shows.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* MakeLink(const QString& text, int tag);
    void RebuildHomeLibraryLinks();
    void LayoutHomePanel();
    bool InDockGrip(int y) const;
    bool DockResizable() const;
    void FillItems(const std::vector<int>& listed, const SPlLibraryEntry& entry);
    // The caption above the view: the chosen page's name, or what the home view offers.
    void ShowListingHeader(bool listing, bool searching);
    bool Searching() const;
    bool Listing() const;
    bool LibViewMousePressed(QMouseEvent* event);
    bool LibViewMouseMoved(QMouseEvent* event);
    bool LibViewMouseReleased(QMouseEvent* event);
    void LibraryChanged();
    // The library index of the current item, -1 for none.
    int CurrentLibraryObject() const;
    void HomeLinkClicked(int tag);

    TForm1& m_window;
    CPlAppCore& m_core;
    QMenu* m_menu = nullptr;
    QMenu* m_transferMenu = nullptr;
    bool m_sizesSet = false;
    // The pressed item and whether it has been dropped onto the plan.
    QListWidgetItem* m_pressedItem = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_dropped = false;
};
