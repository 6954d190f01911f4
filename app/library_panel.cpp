#include "app/library_panel.h"

#include "app/align_dock.h"

#include <QActionGroup>
#include <QApplication>
#include <QStyle>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/floor_strip.h"
#include "core/command_ids.h"
#include "dialogs/image_control.h"
#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/plan_input.h"
#include "app/plan_view.h"
#include "app/window_helpers.h"
#include "core/application_core.h"
#include "dialogs/layers_form.h"
#include "document/appearance_swatch.h"
#include "project/floor.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/library_pages.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "foundation/help_contexts.h"

namespace {

CPlStringW LocaleLower(const CPlStringW& text)
{
    return PlText(QLocale::system().toLower(QtText(text)));
}

// Tags of the home view's links.
constexpr int kTagNewProject = 1;
constexpr int kTagEditWalls = 2;
constexpr int kTagRooms = 3;
constexpr int kTagLibraryBase = 100;
constexpr int kTagFloorBase = 501;
// The bottom band of the object view in which a press resizes the dock.
constexpr int kDockGrip = 10;
// The panel's narrowest width when its texts need no more.
constexpr int kPanelMinimumWidth = 120;
// Windows colours (red in the low byte).
constexpr uint32_t kCurrentFloorColour = 15124640;
constexpr uint32_t kViewColour = 0xF9ECE3;
constexpr uint32_t kSearchColour = 0xFBF3ED;
constexpr uint32_t kHoverColour = 15781812;
constexpr uint32_t kEnabledViewColour = 16379107;
constexpr int kTagProperties = 5;

QColor FromWindowsColour(uint32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void SetBackground(QWidget* widget, uint32_t colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, FromWindowsColour(colour));
    palette.setColor(QPalette::Window, FromWindowsColour(colour));
    widget->setPalette(palette);
}

// A label is opaque when its colour shows.
void SetOpaque(QLabel* label, bool opaque)
{
    label->setAutoFillBackground(opaque);
}

}  // namespace

CPlLibraryListView::CPlLibraryListView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
}

void CPlLibraryListView::mousePressEvent(QMouseEvent* event)
{
    if (!mousePressed || !mousePressed(event))
        QListWidget::mousePressEvent(event);
}

void CPlLibraryListView::mouseMoveEvent(QMouseEvent* event)
{
    // The view's own rubber-band selection stays off: a held button belongs to the drag.
    if (!mouseMoved || !mouseMoved(event)) {
        if (event->buttons() == Qt::NoButton)
            QListWidget::mouseMoveEvent(event);
    }
}

void CPlLibraryListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mouseReleased || !mouseReleased(event))
        QListWidget::mouseReleaseEvent(event);
}

void CPlLibraryListView::leaveEvent(QEvent* event)
{
    if (mouseLeft)
        mouseLeft();
    QListWidget::leaveEvent(event);
}

CPlLibraryPanel::CPlLibraryPanel(TForm1& window, CPlAppCore& core) : QWidget(&window), m_window(window), m_core(core)
{
    setObjectName(QStringLiteral("LibPanel"));
    setMinimumSize(kPanelMinimumWidth, 200);

    CbLibName = new QComboBox(this);
    CbLibName->setObjectName(QStringLiteral("CbLibName"));
    CbLibName->setMaxVisibleItems(35);
    CbLibName->hide();

    LbHomeFloor = new QLabel(QStringLiteral("Floor"), this);
    LbHomeFloor->setObjectName(QStringLiteral("LbHomeFloor"));
    LbHomeFloor1 = MakeLink(QStringLiteral(" 1 "), kTagFloorBase);
    LbHomeFloor1->setObjectName(QStringLiteral("LbHomeFloor1"));
    LbHomeBuild = new QLabel(QStringLiteral("Build"), this);
    LbHomeBuild->setObjectName(QStringLiteral("LbHomeBuild"));
    const char* const buildNames[] = {"LbHomeNewProject", "LbHomeEditWalls", "LbHomeEditRooms"};
    const char* const buildTexts[] = {"    1. Start New Project", "    2. Edit Walls", "    3. Rooms Tuning"};
    for (int i = 0; i < 3; ++i) {
        QLabel* link = MakeLink(QString::fromLatin1(buildTexts[i]), kTagNewProject + i);
        link->setObjectName(QString::fromLatin1(buildNames[i]));
        BuildLinks.push_back(link);
    }

    ImgLibHomeObjBackBtn = new QToolButton(this);
    ImgLibHomeObjBackBtn->setObjectName(QStringLiteral("ImgLibHomeObjBackBtn"));
    ImgLibHomeObjBackBtn->setArrowType(Qt::LeftArrow);
    ImgLibHomeObjBackBtn->setCursor(Qt::PointingHandCursor);
    ImgLibHomeObjBackBtn->hide();
    QObject::connect(ImgLibHomeObjBackBtn, &QToolButton::clicked, this, [this] { BtnLibHomeClick(); });
    LbHomeLibSelect = new QLabel(QStringLiteral("Add Objects"), this);
    LbHomeLibSelect->setObjectName(QStringLiteral("LbHomeLibSelect"));
    BtnLib3D = new QToolButton(this);
    BtnLib3D->setObjectName(QStringLiteral("BtnLib3D"));
    BtnLib3D->setText(QStringLiteral("3D"));
    BtnLib3D->setCheckable(true);
    BtnLib3D->setChecked(true);
    QObject::connect(BtnLib3D, &QToolButton::clicked, this, [this] { BtnLib3DClick(); });

    EdLibSearch = new QLineEdit(this);
    EdLibSearch->setObjectName(QStringLiteral("EdLibSearch"));
    EdLibSearch->setFrame(false);
    EdLibSearch->setPlaceholderText(QStringLiteral("Search"));
    SetBackground(EdLibSearch, kSearchColour);
    SearchClearButton =
        EdLibSearch->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    SearchClearButton->setVisible(false);
    QObject::connect(SearchClearButton, &QAction::triggered, this, [this] { EdLibSearchRightButtonClick(); });
    QObject::connect(EdLibSearch, &QLineEdit::textChanged, this, [this] { EdLibSearchChange(); });
    EdLibSearch->installEventFilter(this);

    LbHomeLibrary1 = MakeLink(QString(), kTagLibraryBase + 1);
    LbHomeLibrary1->setObjectName(QStringLiteral("LbHomeLibrary1"));
    LbHomeEdit = new QLabel(QStringLiteral("Edit"), this);
    LbHomeEdit->setObjectName(QStringLiteral("LbHomeEdit"));
    LbHomeEditCaption = new QLabel(QStringLiteral("Change what:"), this);
    LbHomeEditCaption->setObjectName(QStringLiteral("LbHomeEditCaption"));
    ImgHomeEditPicker = new QLabel(this);
    ImgHomeEditPicker->setObjectName(QStringLiteral("ImgHomeEditPicker"));
    ImgHomeEditPicker->setFixedSize(60, 48);
    LbHomeEditProperties = MakeLink(QStringLiteral("Object Properties"), kTagProperties);
    LbHomeEditProperties->setObjectName(QStringLiteral("LbHomeEditProperties"));
    for (QWidget* part : {static_cast<QWidget*>(LbHomeEditCaption), static_cast<QWidget*>(ImgHomeEditPicker),
                          static_cast<QWidget*>(LbHomeEditProperties)})
        part->hide();
    BtnLibHideBuild = new QToolButton(this);
    BtnLibHideBuild->setObjectName(QStringLiteral("BtnLibHideBuild"));
    BtnLibHideBuild->setAutoRaise(true);
    QObject::connect(BtnLibHideBuild, &QToolButton::clicked, this, [this] { BtnLibHideBuildClick(true); });

    LibView = new CPlLibraryListView(this);
    LibView->setObjectName(QStringLiteral("LibView"));
    LibView->hide();
    LibView->mousePressed = [this](QMouseEvent* event) { return LibViewMousePressed(event); };
    LibView->mouseMoved = [this](QMouseEvent* event) { return LibViewMouseMoved(event); };
    LibView->mouseReleased = [this](QMouseEvent* event) { return LibViewMouseReleased(event); };
    LibView->mouseLeft = [this] { m_window.SetStatusText(CPlStringW()); };

    SbLibHomeScroll = new QScrollBar(Qt::Vertical, this);
    SbLibHomeScroll->setObjectName(QStringLiteral("SbLibHomeScroll"));
    SbLibHomeScroll->setProperty("tag", -1);
    SbLibHomeScroll->hide();
    QObject::connect(SbLibHomeScroll, &QScrollBar::actionTriggered, this,
                     [this](int) { SbLibHomeScrollScroll(SbLibHomeScroll->sliderPosition()); });
    // F1 in the panel asks for adding objects from it, in its home view for the first steps.
    setProperty("HelpContext", kPlTopicAddingObjects);
    LibHomeBkgImage = new QLabel(this);
    LibHomeBkgImage->setProperty("HelpContext", kPlTopicGettingStarted);
    LibHomeBkgImage->setObjectName(QStringLiteral("LibHomeBkgImage"));
    LibHomeBkgImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    LibHomeBkgImage->lower();
    setMouseTracking(true);
    ImgHomeEditPicker->setCursor(Qt::PointingHandCursor);
    ImgHomeEditPicker->installEventFilter(this);

    LibPanelBottomSpace = new QWidget(this);
    LibPanelBottomSpace->setObjectName(QStringLiteral("LibPanelBottomSpace"));
    LeftDockPanel = new QWidget(LibPanelBottomSpace);
    LeftDockPanel->setObjectName(QStringLiteral("LeftDockPanel"));
    LeftDockPanel->hide();
    AlignDock = new CPlAlignDock(m_window, LibPanelBottomSpace);

    m_menu = new QMenu(this);
    m_window.Register(EPlMenu::LibPopupMenu1, m_menu);
    m_window.Register(EPlAction::LibObjProperties1,
                      m_menu->addAction(QStringLiteral("Object Properties..."), this, [this] {
                          QListWidgetItem* item = LibView->currentItem();
                          if (item != nullptr && editLibraryObject)
                              editLibraryObject(item->data(Qt::UserRole).toInt());
                      }));
    m_window.Register(EPlAction::LibRemoveObject1,
                      m_menu->addAction(QStringLiteral("Remove Object"), this, [this] { LibRemoveObject1Click(); }));
    m_window.Register(EPlAction::LibRenameObject1,
                      m_menu->addAction(QStringLiteral("Rename Object"), this, [this] { LibRenameObject1Click(); }));
    m_transferMenu = m_menu->addMenu(QStringLiteral("Transfer to Page"));
    m_window.Register(EPlMenu::LibTransfertoPage1, m_transferMenu);
    m_window.Register(EPlAction::LibExportObject1,
                      m_menu->addAction(QStringLiteral("Export Object..."), this, [this] { LibExportObject1Click(); }));
    m_menu->addSeparator();
    m_window.Register(EPlAction::LibSortbyName1, m_menu->addAction(QStringLiteral("Sort by Name"), this, [this] {
        LibSortClick(kPlSortByCaption);
    }));
    m_window.Register(EPlAction::LibSortbyID1, m_menu->addAction(QStringLiteral("Sort by ID"), this, [this] {
        LibSortClick(kPlSortByCustomId);
    }));
    m_window.Register(EPlAction::LibSortbyType1,
                      m_menu->addAction(QStringLiteral("Sort by Type"), this, [this] { LibSortClick(kPlSortByType); }));
    m_menu->addSeparator();
    m_window.Register(EPlAction::LibImportObject1, m_menu->addAction(QStringLiteral("Import Objects..."), this, [this] {
        LibImportObject1Click();
    }));
    m_window.Register(EPlAction::BrowseUserLibrary2,
                      m_menu->addAction(QStringLiteral("Browse User Library..."), this, [this] {
                          if (browseUserLibrary)
                              browseUserLibrary();
                      }));
    BtnLibHideBuildClick(false);
}

QLabel* CPlLibraryPanel::MakeLink(const QString& text, int tag)
{
    QLabel* link = new QLabel(text, this);
    link->setProperty("tag", tag);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    return link;
}

bool CPlLibraryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdLibSearch && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EdLibSearchRightButtonClick();
        return true;
    }
    if (watched == ImgHomeEditPicker && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ImgHomeEditPickerClick();
        return true;
    }
    QLabel* link = qobject_cast<QLabel*>(watched);
    if (link == nullptr || !link->property("tag").isValid())
        return QWidget::eventFilter(watched, event);
    const int tag = link->property("tag").toInt();
    const bool floorLink = tag >= kTagFloorBase - 1 && tag < kTagFloorBase + 1000;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && link->isEnabled()) {
            if (floorLink)
                LbHomeFloor1Click(link);
            else
                HomeLinkClicked(tag);
        }
        return true;
    case QEvent::Enter:
        if (tag < 500) {
            QPalette palette = link->palette();
            palette.setColor(QPalette::Window, FromWindowsColour(kHoverColour));
            link->setPalette(palette);
        }
        SetOpaque(link, true);
        break;
    case QEvent::Leave: SetOpaque(link, tag == m_core.m_project.CurrentFloor + kTagFloorBase); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void CPlLibraryPanel::HomeLinkClicked(int tag)
{
    if (tag == kTagNewProject)
        m_window.ProjectNew1Click();
    else if (tag == kTagEditWalls)
        m_core.ExecuteCommand(kPlCmdEditWalls);
    else if (tag == kTagRooms)
        m_window.RoomsintheProject1Click(false);
    else if (tag == kTagProperties)
        m_core.OpenHomeEditProperties();
    else if (tag >= kTagLibraryBase) {
        CbLibName->setCurrentIndex(tag - kTagLibraryBase);
        CbLibNameChange();
        if (LibView->isVisible())
            LibView->setFocus();
    }
}

// ---- Page chooser

int CPlLibraryPanel::ChosenEntry() const
{
    return std::max(CbLibName->currentIndex(), 0);
}

SPlLibraryEntry CPlLibraryPanel::ResolvedEntry() const
{
    return ResolveLibraryEntry(ChosenEntry(), static_cast<int>(m_core.m_userLibrary.Pages.size()),
                               m_core.m_libraryPages);
}

void CPlLibraryPanel::ChooseEntry(int entry)
{
    CbLibName->setCurrentIndex(entry);
    CbLibNameChange();
}

void CPlLibraryPanel::FillLibraryPageList()
{
    CbLibName->clear();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CbLibName->addItem(QtText(texts.GetMessageText(130, u"Select library")) + QStringLiteral("..."));
    for (const CPlLibraryPage& page : m_core.m_userLibrary.Pages)
        CbLibName->addItem(QtText(page.GetName()));
    for (size_t i = 1; i < m_core.m_libraryPages.size(); ++i)
        CbLibName->addItem(QtText(m_core.m_libraryPages[i].GetName()));
    CPlOptions& options = *CPlOptions::GetInstance();
    options.LastLibraryPage = std::clamp(options.LastLibraryPage, 0, CbLibName->count() - 1);
    CbLibName->setCurrentIndex(options.LastLibraryPage);
    RebuildHomeLibraryLinks();
}

bool CPlLibraryPanel::Searching() const
{
    return LibSearchActive && EdLibSearch->text().size() >= 2;
}

bool CPlLibraryPanel::Listing() const
{
    return ChosenEntry() > 0 || Searching();
}

void CPlLibraryPanel::ShowListingHeader(bool listing, bool searching)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (!listing)
        LbHomeLibSelect->setText(QtText(texts.GetMessageText(137, u"Add Object")));
    else if (searching)
        LbHomeLibSelect->setText(QtText(texts.GetMessageText(138, u"Search")));
    else
        LbHomeLibSelect->setText(CbLibName->currentText());
}

void CPlLibraryPanel::RebuildLibraryView()
{
    const SPlLibraryEntry entry = ResolvedEntry();
    CPlOptions& options = *CPlOptions::GetInstance();
    options.LastLibraryPage = entry.entry;
    // Typing on the home view goes to the search box.
    if (!LibSearchActive && EdLibSearch->isVisible() && EdLibSearch->isEnabled())
        EdLibSearch->setFocus();
    const bool searching = Searching();
    const bool listing = entry.entry > 0 || searching;
    ShowListingHeader(listing, searching);
    const QString search = EdLibSearch->text();
    SearchClearButton->setVisible(!search.isEmpty());
    // The layout makes room for the search box only when it shows: both are shown or
    // hidden before it.
    const bool searchShown = !(listing && search.isEmpty());
    if (LibView->isVisibleTo(this) != listing || EdLibSearch->isVisibleTo(this) != searchShown) {
        LibView->setVisible(listing);
        ImgLibHomeObjBackBtn->setVisible(listing);
        EdLibSearch->setVisible(searchShown);
        LayoutHomePanel();
    }
    BtnLib3D->setVisible(listing && m_core.m_libraryPicturesAvailable && search.isEmpty()
                         && entry.pageType != kPlLibraryPageBasic);
    if (entry.entry == 0 && !searching)
        return;

    std::vector<int> listed;
    if (searching) {
        listed = SearchLibrary(m_core.m_userLibrary, PlText(search), LocaleLower, [this](const CPlPart& part) {
            return m_core.GetLibraryObjectCaption(part, false, false);
        });
    } else {
        listed = BrowseLibraryPage(m_core.m_userLibrary, entry, m_core.m_libraryPages);
    }
    FillItems(listed, entry);
}

void CPlLibraryPanel::FillItems(const std::vector<int>& listed, const SPlLibraryEntry& entry)
{
    // One repaint at the end of the rebuild.
    const bool suspend = LibView->isVisible() && LibView->updatesEnabled();
    if (suspend)
        LibView->setUpdatesEnabled(false);
    LibView->clear();
    const std::vector<bool> withSize = CaptionsWithSize(m_core.m_userLibrary, listed, entry.sizes);
    const bool decimals = CaptionDecimals(entry.IsUserPage(static_cast<int>(m_core.m_userLibrary.Pages.size())),
                                          m_core.m_project.UnitIndex);
    const bool pictures = CPlOptions::GetInstance()->Lib3DChecked;
    // One work picture and one drawing context for all thumbnails of the rebuild.
    const QSize size = LibView->iconSize();
    QImage work(size, QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::transparent);
    CPlDeviceContext device(&work);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
    QPainter* painter = device.Painter();
    for (size_t i = 0; i < listed.size(); ++i) {
        const CPlPart& part = m_core.m_userLibrary.Parts[listed[i]];
        auto* item = new QListWidgetItem(QtText(m_core.GetLibraryObjectCaption(part, withSize[i], decimals)));
        item->setData(Qt::UserRole, listed[i]);
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(work.rect(), Qt::transparent);
        painter->restore();
        m_core.DrawLibraryObjectPreview(*dc, part, pictures, 0, 0, size.width(), size.height());
        item->setIcon(QIcon(QPixmap::fromImage(work.copy())));
        LibView->addItem(item);
    }
    if (suspend) {
        LibView->setUpdatesEnabled(true);
        LibView->viewport()->update();
    }
}

QImage CPlLibraryPanel::RenderLibraryItemImage(int objectIndex, bool pictures) const
{
    const QSize size = LibView->iconSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        CPlDeviceContext device(&image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        m_core.DrawLibraryObjectPreview(*dc, m_core.m_userLibrary.Parts[objectIndex], pictures, 0, 0, size.width(),
                                        size.height());
    }
    return image;
}

void CPlLibraryPanel::InitObjectLibrary()
{
    if (!m_sizesSet) {
        m_sizesSet = true;
        int side = kPlThumbnailSize;
        side = ScaleForDpi(side);
        LibView->setIconSize(QSize(side, side));
        CPlOptions& options = *CPlOptions::GetInstance();
        if (!m_core.m_libraryPicturesAvailable) {
            BtnLib3D->setEnabled(false);
            options.Lib3DChecked = false;
        }
        BtnLib3D->setChecked(options.Lib3DChecked);
        const int textHeight = LibView->fontMetrics().height();
        LibView->setGridSize(QSize(ScaleForDpi(15) + side, ScaleForDpi(5) + 2 * textHeight + side + 4));
        LibView->setWordWrap(true);
        SetBackground(LibView, kViewColour);
    }
    FillLibraryPageList();
    RebuildLibraryView();
    PaintHomeBackButton();
}

void CPlLibraryPanel::RefreshLibraryCaptions()
{
    ShowListingHeader(Listing(), Searching());
    if (ChosenEntry() == 0)
        return;
    const SPlLibraryEntry entry = ResolvedEntry();
    const bool decimals = CaptionDecimals(entry.IsUserPage(static_cast<int>(m_core.m_userLibrary.Pages.size())),
                                          m_core.m_project.UnitIndex);
    for (int i = 0; i < LibView->count(); ++i) {
        QListWidgetItem* item = LibView->item(i);
        const int index = item->data(Qt::UserRole).toInt();
        if (index < 0 || index >= m_core.m_userLibrary.GetPartCount())
            continue;
        item->setText(QtText(m_core.GetLibraryObjectCaption(m_core.m_userLibrary.Parts[index],
                                                            entry.pageType != kPlLibraryPageBasic, decimals)));
    }
}

void CPlLibraryPanel::RelistShownPage()
{
    if (Listing())
        RebuildLibraryView();
}

void CPlLibraryPanel::ReloadLibraryPages()
{
    const CPlStringW chosen = PlText(CbLibName->currentText());
    const auto& userPages = m_core.m_userLibrary.Pages;
    const int userCount = static_cast<int>(userPages.size());
    int page = 1;
    bool found = false;
    for (int k = 0; k < userCount && !found; ++k) {
        if (userPages[k].GetName() == chosen) {
            page = k + 1;
            found = true;
        }
    }
    for (size_t j = 1; j < m_core.m_libraryPages.size() && !found; ++j) {
        if (m_core.m_libraryPages[j].GetName() == chosen) {
            page = static_cast<int>(j) + userCount;
            found = true;
        }
    }
    CPlOptions::GetInstance()->LastLibraryPage = page;
    FillLibraryPageList();
    if (ResolvedEntry().IsUserPage(userCount))
        RebuildLibraryView();
}

void CPlLibraryPanel::RefreshLibraryMenus(bool captionsOnly)
{
    m_window.BuildAddObjectMenu();
    if (captionsOnly)
        RefreshLibraryCaptions();
    else
        ReloadLibraryPages();
}

void CPlLibraryPanel::BtnLibHomeClick()
{
    LibSearchMuted = true;
    LibSearchActive = false;
    EdLibSearch->clear();
    CbLibName->setCurrentIndex(0);
    RebuildLibraryView();
    if (!isVisible())
        m_window.ShowLibraryPanel(true);
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() == &m_window)
        focused->clearFocus();
    LibSearchMuted = false;
}

void CPlLibraryPanel::CbLibNameChange()
{
    LibSearchMuted = true;
    LibSearchActive = false;
    EdLibSearch->clear();
    RebuildLibraryView();
    LibSearchMuted = false;
}

// ---- Search

void CPlLibraryPanel::EdLibSearchChange()
{
    if (LibSearchMuted)
        return;
    if (!LibSearchActive && !EdLibSearch->text().isEmpty())
        LibSearchActive = true;
    RebuildLibraryView();
}

void CPlLibraryPanel::EdLibSearchRightButtonClick()
{
    LibSearchMuted = true;
    LibSearchActive = false;
    EdLibSearch->clear();
    RebuildLibraryView();
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() == &m_window)
        focused->clearFocus();
    LibSearchMuted = false;
}

void CPlLibraryPanel::StartSearch()
{
    if (!isVisible() || LibSearchActive)
        return;
    LibSearchActive = true;
    RebuildLibraryView();
    EdLibSearch->setVisible(true);
    EdLibSearch->setFocus();
}

// ---- Thumbnails

void CPlLibraryPanel::BtnLib3DClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Lib3DChecked = !options.Lib3DChecked;
    BtnLib3D->setChecked(options.Lib3DChecked);
    for (int i = 0; i < LibView->count(); ++i) {
        QListWidgetItem* item = LibView->item(i);
        item->setIcon(
            QIcon(QPixmap::fromImage(RenderLibraryItemImage(item->data(Qt::UserRole).toInt(), options.Lib3DChecked))));
    }
}

// ---- Docks

void CPlLibraryPanel::UpdateLeftDockHeight()
{
    const bool inUse = m_core.m_started && layersDocked && LeftDockPanel->isVisibleTo(LibPanelBottomSpace);
    const int height = LeftDockHeight(inUse, CPlOptions::GetInstance()->MainWndLeftDockHeight, this->height());
    LibPanelBottomSpace->setFixedHeight(height + 2 + AlignBarsHeight());
    LayoutHomePanel();
}

int CPlLibraryPanel::AlignBarsHeight() const
{
    return AlignDock->Height(width());
}

void CPlLibraryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LibView->doItemsLayout();
    if (m_core.m_started)
        m_window.UpdateFloorControls();
    UpdateLeftDockHeight();
}

// ---- Home view

void CPlLibraryPanel::RebuildHomeLibraryLinks()
{
    for (QLabel* link : LibraryLinks)
        delete link;
    LibraryLinks.clear();
    for (int i = 1; i < CbLibName->count(); ++i) {
        const QString caption = QStringLiteral("    ") + CbLibName->itemText(i);
        if (i == 1) {
            LbHomeLibrary1->setText(caption);
            continue;
        }
        QLabel* link = MakeLink(caption, kTagLibraryBase + i);
        link->setFont(LbHomeLibrary1->font());
        LibraryLinks.push_back(link);
    }
    LayoutHomePanel();
}

// The sections one under the other: floor row, build steps, header with the search box,
// then the page links (home view) or the object view, and the dock at the bottom.
void CPlLibraryPanel::LayoutHomePanel()
{
    const int margin = 8;
    const int line = fontMetrics().height() + 4;
    int y = 4;
    LbHomeFloor->adjustSize();
    LbHomeFloor->move(margin, y);
    if (LbHomeFloor->isVisibleTo(this))
        y += line + 4;
    LbHomeBuild->adjustSize();
    LbHomeBuild->move(margin, y);
    BtnLibHideBuild->setGeometry(width() - margin - line, y, line, line);
    y += line;
    for (QLabel* link : BuildLinks) {
        link->adjustSize();
        link->move(margin, y);
        if (link->isVisibleTo(this))
            y += line;
    }
    // The links do not wrap: the panel is never narrower than they are, in any font.
    if (const int least = WidthForWidestItem(); minimumWidth() != least)
        setMinimumWidth(least);
    y += 4;
    const int backWidth = 28;
    ImgLibHomeObjBackBtn->setGeometry(margin, y, backWidth, line);
    const bool listing = LibView->isVisibleTo(this);
    // A page name wider than the room left of the 3D button wraps onto more lines.
    const int selectLeft = margin + (listing ? backWidth + 4 : 0);
    const int selectRoom = std::max(width() - margin - line - 4 - selectLeft, 1);
    LbHomeLibSelect->setWordWrap(false);
    const QSize selectNatural = LbHomeLibSelect->sizeHint();
    const bool selectWraps = selectNatural.width() > selectRoom;
    LbHomeLibSelect->setWordWrap(selectWraps);
    const int selectWidth = std::min(selectNatural.width(), selectRoom);
    LbHomeLibSelect->setGeometry(selectLeft, y + 2, selectWidth,
                                 selectWraps ? LbHomeLibSelect->heightForWidth(selectWidth) : selectNatural.height());
    BtnLib3D->setGeometry(width() - margin - line, y, line, line);
    y += std::max(line, LbHomeLibSelect->height() + 2) + 2;
    EdLibSearch->setGeometry(margin, y, std::max(width() - 2 * margin, 20), line);
    if (EdLibSearch->isVisibleTo(this))
        y += line + 2;
    const int bottom =
        (LibPanelBottomSpace->isVisibleTo(this) ? height() - LibPanelBottomSpace->height() : height()) - 3;
    LibPanelBottomSpace->setGeometry(0, bottom + 3, width(), LibPanelBottomSpace->height());
    const int bars = AlignBarsHeight();
    AlignDock->Layout(width());
    LeftDockPanel->setGeometry(0, bars, width(), LibPanelBottomSpace->height() - bars);
    const int pickerHeight = ImgHomeEditPicker->height();
    // The Edit section's parts side by side while they fit the panel, else on the next line.
    LbHomeEdit->adjustSize();
    LbHomeEditCaption->adjustSize();
    LbHomeEditProperties->adjustSize();
    auto flowEdit = [this](int top, bool place) {
        int x = margin;
        int rowTop = top;
        int rowHeight = 0;
        for (QWidget* part : {static_cast<QWidget*>(LbHomeEdit), static_cast<QWidget*>(LbHomeEditCaption),
                              static_cast<QWidget*>(ImgHomeEditPicker), static_cast<QWidget*>(LbHomeEditProperties)}) {
            if (!part->isVisibleTo(this))
                continue;
            if (x > margin && x + part->width() > width() - margin) {
                rowTop += rowHeight + 4;
                x = margin;
                rowHeight = 0;
            }
            if (place)
                part->move(x, rowTop);
            x += part->width() + 8;
            rowHeight = std::max(rowHeight, part->height());
        }
        return rowTop + rowHeight - top;
    };
    const int editHeight = std::max({line, 52, flowEdit(0, false)});
    LibView->setGeometry(0, y, width(), std::max(bottom - editHeight - 6 - y, 1));
    LbHomeLibrary1->adjustSize();

    // The page links scroll when more of them than fit above the Edit section.
    const int linkCount = static_cast<int>(LibraryLinks.size());
    int fit = 1;
    int lastBottom = y + line;
    for (int i = 0; i < linkCount; ++i) {
        const int linkBottom = y + (i + 1) * line + line;
        if (linkBottom < bottom - 2 * pickerHeight) {
            fit = i + 1;
            lastBottom = linkBottom;
        }
    }
    const int barWidth = SbLibHomeScroll->sizeHint().width();
    SbLibHomeScroll->setGeometry(width() - margin - barWidth, y, barWidth, std::max(lastBottom - y, 1));
    if (linkCount > fit) {
        SbLibHomeScroll->setProperty("tag", 0);
        SbLibHomeScroll->setMaximum(linkCount - 1);
        SbLibHomeScroll->setPageStep(fit);
        if (SbLibHomeScroll->value() > linkCount - fit)
            SbLibHomeScroll->setValue(linkCount - fit);
        SbLibHomeScroll->setVisible(!listing);
    } else {
        SbLibHomeScroll->hide();
        SbLibHomeScroll->setValue(0);
        SbLibHomeScroll->setProperty("tag", -1);
    }
    const int position = SbLibHomeScroll->value();
    LbHomeLibrary1->move(margin, y - position * line);
    LbHomeLibrary1->setVisible(!listing && CbLibName->count() > 1 && position == 0);
    int lastVisibleBottom = LbHomeLibrary1->isVisibleTo(this) ? y + line : y;
    for (int i = 0; i < linkCount; ++i) {
        QLabel* link = LibraryLinks[i];
        link->adjustSize();
        link->move(margin, y + (i + 1 - position) * line);
        const bool shown = !listing && i + 1 >= position && i < fit + position;
        link->setVisible(shown);
        if (shown)
            lastVisibleBottom = link->y() + line;
    }
    const int editTop = listing ? bottom - editHeight : std::min(lastVisibleBottom, bottom - editHeight);
    flowEdit(editTop, true);

    LibHomeBkgImage->setGeometry(0, 0, width(), std::max(bottom, 1));
    LibHomeBkgImage->lower();
    PaintHomeBackground(true);
}

int CPlLibraryPanel::WidthForWidestItem() const
{
    // As the home view lays them out: from the margin, the scroll bar at the right.
    const int margin = 8;
    int widest = LbHomeLibrary1->sizeHint().width();
    for (const std::vector<QLabel*>* links : {&BuildLinks, &LibraryLinks})
        for (const QLabel* link : *links)
            widest = std::max(widest, link->sizeHint().width());
    return std::max(kPanelMinimumWidth, margin + widest + margin + SbLibHomeScroll->sizeHint().width());
}

void CPlLibraryPanel::SbLibHomeScrollScroll(int position)
{
    const int limit = SbLibHomeScroll->maximum() - SbLibHomeScroll->pageStep() + 1;
    SbLibHomeScroll->setValue(std::clamp(position, 0, std::max(limit, 0)));
    LayoutHomePanel();
}

namespace {

// A drawing context on the picture; painting is finished when both are gone.
struct SPanelPicture {
    explicit SPanelPicture(QWidget& owner, QSize size) : control(owner)
    {
        control.Resize(std::max(size.width(), 1), std::max(size.height(), 1));
    }
    CPlQtImageControl control;
};

// Windows colours of the home view's painting (red in the low byte).
constexpr uint32_t kHomeGradientFrom = 16708602;
constexpr uint32_t kHomeGradientTo = 16048847;
constexpr uint32_t kHomeTopLine = 10526880;
constexpr uint32_t kHomeHouse = 14470600;
constexpr uint32_t kHomeBox = 16046024;
constexpr uint32_t kBackButtonFace = 16312544;
constexpr uint32_t kBackButtonFill = 12881264;

}  // namespace

void CPlLibraryPanel::PaintHomeBackground(bool repaint)
{
    SPanelPicture picture(*LibHomeBkgImage, LibHomeBkgImage->size());
    const int w = picture.control.GetWidth();
    const int h = picture.control.GetHeight();
    const int margin = LbHomeBuild->x();
    {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(picture.control.GetCanvasHdc(), true, false));
        const CPlIntRect all{0, 0, w, h};
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushGradientBrush(kHomeGradientFrom, kHomeGradientTo, -25, all);
        dc->Rectangle(0, 0, w + 1, h + 1);
        dc->PopBrush();
        dc->PopPen();
        const bool antialias = dc->SetAntialias(false);
        dc->PushPen(kPlPenSolid, 2, kHomeTopLine, 255);
        dc->MoveTo(0, 1);
        dc->LineTo(w, 1);
        dc->PopPen();
        dc->SetAntialias(antialias);

        const bool listing = LibView->isVisibleTo(this);
        const int linksTop = SbLibHomeScroll->y() - 5;
        const int linksHeight = listing ? LibView->height() + 1 : SbLibHomeScroll->height() + 10;
        const int c = h - 20;
        if (linksTop + linksHeight < c) {
            const int m = std::min(260, h / 2);
            dc->PushBrush(kPlBrushHollow, 0, 0, 255);
            dc->PushPen(kPlPenSolid, 4, kHomeHouse, 255);
            dc->RoundRect(50, c - m, 600, c, 25);
            dc->RoundRect(50, c - 3 * m / 4, 130, c, 25);
            dc->RoundRect(520, c - 3 * m / 4, 600, c, 25);
            dc->RoundRect(130, c - m / 2, 520, c, 20);
            dc->PopPen();
            dc->PopBrush();
        }

        dc->PushPen(kPlPenSolid, 2, kHomeBox, 255);
        dc->PushBrush(kPlBrushSolid, kHomeBox, 0, 200);
        if (LbHomeFloor->isVisibleTo(this)) {
            const int left = (LbHomeFloor->geometry().right() + 1 + LbHomeFloor1->x()) / 2;
            dc->RoundRect(left, LbHomeFloor->y() - 1, w - margin, LbHomeFloor->geometry().bottom() + 1 + 3, 6);
        }
        if (BuildLinks.front()->isVisibleTo(this))
            dc->RoundRect(margin, BuildLinks.front()->y() - 1, w - margin, BuildLinks.back()->geometry().bottom() + 2,
                          6);
        if (!listing)
            dc->RoundRect(margin, linksTop + 3, w - margin, linksTop + linksHeight, 5);
        if (ImgHomeEditPicker->isVisibleTo(this)) {
            const int gap = std::max(ImgHomeEditPicker->y() - LbHomeEdit->y(), 2);
            dc->RoundRect(margin, ImgHomeEditPicker->y() - gap, w - margin,
                          ImgHomeEditPicker->geometry().bottom() + 1 + gap, 6);
        }
        dc->PopBrush();
        dc->PopPen();
    }
    LibHomeBkgImage->setPixmap(QPixmap::fromImage(picture.control.Image()));
    if (repaint)
        LibHomeBkgImage->repaint();
}

void CPlLibraryPanel::PaintHomeBackButton()
{
    // The face within the button's frame.
    const QSize size = ImgLibHomeObjBackBtn->size() - QSize(4, 4);
    SPanelPicture picture(*ImgLibHomeObjBackBtn, size);
    const int w = picture.control.GetWidth();
    const int h = picture.control.GetHeight();
    {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(picture.control.GetCanvasHdc(), true, false));
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, kBackButtonFace, 0, 255);
        dc->Rectangle(0, 0, w + 1, h + 1);
        dc->PopBrush();
        dc->PopPen();
        dc->PushPen(kPlPenSolid, 2, kHomeBox, 255);
        dc->PushBrush(kPlBrushSolid, kBackButtonFill, 0, 255);
        dc->RoundRect(0, 0, w, h, 4);
        dc->PopBrush();
        dc->PopPen();
        // The arrow notch in the right edge, in the background colour.
        const SPlWindowPoint notch[] = {{w, 0}, {w - 3, 0}, {w - h / 3 - 3, h / 2}, {w - 3, h - 1}, {w, h - 1}};
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, kBackButtonFace, 0, 255);
        dc->Polygon(notch, 5);
        dc->PopBrush();
        dc->PopPen();
    }
    QImage image = picture.control.Image();
    {
        QPainter painter(&image);
        const int side = std::min(16, h - 2);
        painter.drawPixmap(3, (h - side) / 2, style()->standardIcon(QStyle::SP_ArrowBack).pixmap(side, side));
    }
    ImgLibHomeObjBackBtn->setArrowType(Qt::NoArrow);
    ImgLibHomeObjBackBtn->setIconSize(size);
    ImgLibHomeObjBackBtn->setIcon(QIcon(QPixmap::fromImage(image)));
}

void CPlLibraryPanel::ImgHomeEditPickerClick()
{
    m_core.ChangeHomeEditColor(PlText(LbHomeEditCaption->text()));
}

void CPlLibraryPanel::PaintHomeEditPicker()
{
    SPanelPicture picture(*ImgHomeEditPicker, ImgHomeEditPicker->size());
    CPlAppearanceSwatch appearance(m_core.m_editInfoAppearance);
    PaintAppearanceSwatchImage(picture.control, appearance, m_core.m_editInfoFillStyle, m_core.m_editInfoLineColor);
    ImgHomeEditPicker->setPixmap(QPixmap::fromImage(picture.control.Image()));
}

// ---- Resizing the docked layers window from the panel

bool CPlLibraryPanel::InDockGrip(int y) const
{
    const int top = LibPanelBottomSpace->y();
    return y >= top - kDockGrip && y < top;
}

bool CPlLibraryPanel::DockResizable() const
{
    return layersDocked && LeftDockPanel->isVisibleTo(LibPanelBottomSpace) && !LibView->isVisibleTo(this);
}

void CPlLibraryPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && DockResizable() && InDockGrip(event->position().toPoint().y())) {
        LibDockResizing = true;
        grabMouse();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CPlLibraryPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    if (LibDockResizing) {
        CPlOptions::GetInstance()->MainWndLeftDockHeight =
            LibPanelBottomSpace->height() - AlignBarsHeight() + LibPanelBottomSpace->y() - y;
        UpdateLeftDockHeight();
        return;
    }
    setCursor(DockResizable() && InDockGrip(y) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void CPlLibraryPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (LibDockResizing) {
        LibDockResizing = false;
        releaseMouse();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CPlLibraryPanel::RebuildFloorLabels(int floorCount)
{
    setUpdatesEnabled(false);
    for (QLabel* label : FloorLabels)
        delete label;
    FloorLabels.clear();
    QPalette palette = LbHomeFloor1->palette();
    palette.setColor(QPalette::Window, FromWindowsColour(kCurrentFloorColour));
    LbHomeFloor1->setPalette(palette);
    LbHomeFloor->adjustSize();
    LbHomeFloor1->adjustSize();
    LbHomeFloor1->move(LbHomeFloor->geometry().right() + 1 + kPlFloorStripIndent, LbHomeFloor->y());
    for (int k = 2; k <= floorCount; ++k) {
        QLabel* label = MakeLink(QStringLiteral(" %1 ").arg(k), 500 + k);
        label->setFont(LbHomeFloor1->font());
        label->setPalette(LbHomeFloor1->palette());
        label->adjustSize();
        label->move(LbHomeFloor1->pos());
        label->setVisible(LbHomeFloor1->isVisibleTo(this));
        FloorLabels.push_back(label);
    }
    setUpdatesEnabled(true);
    update();
}

void CPlLibraryPanel::LayoutFloorLabels(int floorCount, int currentFloor)
{
    LbHomeFloor->setVisible(floorCount > 1);
    if (floorCount <= 1) {
        LbHomeFloor1->hide();
        for (QLabel* label : FloorLabels)
            label->hide();
        LayoutHomePanel();
        return;
    }
    LayoutHomePanel();
    SetOpaque(LbHomeFloor1, currentFloor == 0);
    for (size_t i = 0; i < FloorLabels.size(); ++i)
        SetOpaque(FloorLabels[i], static_cast<int>(i) + 1 == currentFloor);
    SPlFloorStripInput input;
    input.panelWidth = width();
    input.headingLeft = LbHomeFloor->x();
    input.headingRight = LbHomeFloor->geometry().right() + 1;
    input.firstWidth = LbHomeFloor1->width();
    input.currentFloor = currentFloor;
    std::vector<int> lefts;
    for (QLabel* label : FloorLabels) {
        input.widths.push_back(label->width());
        lefts.push_back(label->x());
    }
    const SPlFloorStripLayout layout = LayoutFloorStrip(input, lefts);
    LbHomeFloor1->setVisible(layout.first.visible);
    LbHomeFloor1->move(layout.first.left, LbHomeFloor->y());
    for (size_t i = 0; i < FloorLabels.size(); ++i) {
        FloorLabels[i]->setVisible(layout.others[i].visible);
        FloorLabels[i]->move(layout.others[i].left, LbHomeFloor->y());
    }
}

void CPlLibraryPanel::LbHomeFloor1Click(QLabel* label)
{
    m_core.GoToFloor(label->property("tag").toInt() - kTagFloorBase);
}

void CPlLibraryPanel::BtnLibHideBuildClick(bool fromButton)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    if (fromButton)
        options.HomeHideBuildSection = !options.HomeHideBuildSection;
    const bool collapsed = options.HomeHideBuildSection;
    BtnLibHideBuild->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    for (QLabel* link : BuildLinks)
        link->setVisible(!collapsed);
    LayoutHomePanel();
}

void CPlLibraryPanel::EnableHomePanelParts(int parts, bool enable)
{
    if (parts & 0x1000) {
        setEnabled(enable);
        SbLibHomeScroll->setEnabled(enable);
        if (LayersForm != nullptr) {
            LayersForm->LvLayers->setEnabled(enable);
            QPalette palette = LayersForm->LvLayers->palette();
            palette.setColor(QPalette::Base, QApplication::palette().color(enable ? QPalette::Base : QPalette::Button));
            LayersForm->LvLayers->setPalette(palette);
        }
    }
    if (parts & 0x2)
        BtnLib3D->setEnabled(enable && m_core.m_libraryPicturesAvailable);
    if (parts & 0x4) {
        LibView->setEnabled(enable);
        if (enable)
            SetBackground(LibView, kEnabledViewColour);
        else
            LibView->setPalette(QPalette());
    }
    if (parts & 0x1) {
        for (QLabel* link : BuildLinks)
            link->setEnabled(enable);
        if (LayersForm != nullptr) {
            LayersForm->ToolBar1->setEnabled(enable);
            for (QAction* button : LayersForm->ToolBar1->actions())
                button->setEnabled(enable);
            if (enable)
                LayersForm->RefreshList();
        }
    }
    if (parts & 0x40) {
        LbHomeFloor1->setEnabled(enable);
        for (QLabel* label : FloorLabels)
            label->setEnabled(enable);
    }
    if (parts & 0x18) {
        CbLibName->setEnabled(enable);
        ImgLibHomeObjBackBtn->setEnabled(enable);
        EdLibSearch->setEnabled(enable);
    }
    if (parts & 0x8) {
        LbHomeLibrary1->setEnabled(enable);
        for (QLabel* link : LibraryLinks)
            link->setEnabled(enable);
    }
    if (parts & 0x20) {
        LbHomeEditCaption->setEnabled(enable);
        LbHomeEditProperties->setEnabled(enable);
        ImgHomeEditPicker->setEnabled(enable);
    }
}

void CPlLibraryPanel::UpdateHomeEditPicker(int kind, const CPlStringW& caption, const CPlStringW& properties)
{
    const bool target = kind != 0;
    const bool withProperties = kind >= 1 && kind <= 3;
    if (ImgHomeEditPicker->isVisibleTo(this) != target) {
        ImgHomeEditPicker->setVisible(target);
        ImgHomeEditPicker->setEnabled(target);
        LbHomeEditCaption->setVisible(target);
        LbHomeEditCaption->setEnabled(target);
    }
    if (LbHomeEditProperties->isVisibleTo(this) != withProperties) {
        LbHomeEditProperties->setVisible(withProperties);
        LbHomeEditProperties->setEnabled(withProperties);
    }
    if (!target)
        return;
    if (!caption.IsEmpty()) {
        LbHomeEditCaption->setText(QtText(caption));
        LbHomeEditProperties->setText(QtText(properties));
    }
    PaintHomeEditPicker();
    LayoutHomePanel();
}

// ---- Mouse on the object view

bool CPlLibraryPanel::LibViewMousePressed(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (QListWidgetItem* item = LibView->itemAt(at))
            LibView->setCurrentItem(item);
        PopupLibraryMenu(at);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (!LibDockResizing && at.y() > LibView->viewport()->height() - kDockGrip && layersDocked) {
        LibDockResizing = true;
        LibView->grabMouse();
        return true;
    }
    m_pressedItem = LibView->itemAt(at);
    m_pressPos = at;
    m_dragging = false;
    m_dropped = false;
    if (m_pressedItem != nullptr)
        LibView->setCurrentItem(m_pressedItem);
    return m_pressedItem != nullptr;
}

bool CPlLibraryPanel::LibViewMouseMoved(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_core.m_started)
        m_window.SetStatusText(
            CPlLocalize::GetInstance()->GetMessageText(131, u"Click and drag the object to your project."));
    if (LibDockResizing) {
        CPlOptions::GetInstance()->MainWndLeftDockHeight =
            LibPanelBottomSpace->height() - AlignBarsHeight() + LibView->viewport()->height() - at.y() - 3;
        UpdateLeftDockHeight();
        return true;
    }
    if (layersDocked && event->buttons() == Qt::NoButton)
        LibView->setCursor(at.y() > LibView->viewport()->height() - kDockGrip ? Qt::SizeVerCursor : Qt::ArrowCursor);
    if (m_pressedItem == nullptr || !(event->buttons() & Qt::LeftButton))
        return false;
    if (!m_dragging && (at - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return true;
    m_dragging = true;
    CPlPlanView* plan = m_window.PlanView();
    const QPoint global = LibView->viewport()->mapToGlobal(at);
    const QPointF onPlan = plan->PaintBoxPos(plan->viewport()->mapFromGlobal(QPointF(global)));
    if (m_dropped) {
        // The dropped object follows the pointer until the release.
        m_window.ObrMouseMove(ShiftStateToModifiers(event->modifiers()), onPlan.x(), onPlan.y());
        return true;
    }
    if (plan->viewport()->rect().contains(plan->viewport()->mapFromGlobal(global))) {
        m_dropped = true;
        m_core.DropLibraryObject(m_pressedItem->data(Qt::UserRole).toInt(), static_cast<int>(onPlan.x()),
                                 static_cast<int>(onPlan.y()));
        // Plan keys reach the window from now on.
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() == &m_window)
            focused->clearFocus();
    }
    return true;
}

bool CPlLibraryPanel::LibViewMouseReleased(QMouseEvent* event)
{
    if (LibDockResizing) {
        LibDockResizing = false;
        LibView->releaseMouse();
        return true;
    }
    QListWidgetItem* pressed = m_pressedItem;
    const bool dragging = m_dragging;
    const bool dropped = m_dropped;
    m_pressedItem = nullptr;
    m_dragging = false;
    m_dropped = false;
    if (pressed == nullptr)
        return false;
    const QPoint at = event->position().toPoint();
    if (dropped) {
        CPlPlanView* plan = m_window.PlanView();
        const QPointF onPlan =
            plan->PaintBoxPos(plan->viewport()->mapFromGlobal(LibView->viewport()->mapToGlobal(QPointF(at))));
        m_window.ObrMouseUp(QtButtonToProgramButton(event->button()), ShiftStateToModifiers(event->modifiers()),
                            onPlan.x(), onPlan.y(), false);
        return true;
    }
    if (dragging && LibView->viewport()->rect().contains(at)
        && ResolvedEntry().IsUserPage(static_cast<int>(m_core.m_userLibrary.Pages.size())) && !Searching())
        LibViewDragDrop(pressed, at);
    return true;
}

void CPlLibraryPanel::LibViewDragDrop(QListWidgetItem* moved, const QPoint& dropPoint)
{
    if (moved == nullptr)
        return;
    QListWidgetItem* target = LibView->itemAt(dropPoint);
    if (target == moved)
        return;
    const int from = moved->data(Qt::UserRole).toInt();
    if (target == nullptr) {
        m_core.MoveLibraryObject(from, m_core.m_userLibrary.GetPartCount() - 1, true);
        return;
    }
    const QRect bounds = LibView->visualItemRect(target);
    m_core.MoveLibraryObject(from, target->data(Qt::UserRole).toInt(),
                             DropGoesAfter(dropPoint.x(), bounds.left(), bounds.right()));
}

// ---- Context menu

bool CPlLibraryPanel::PopupLibraryMenu(const QPoint& at)
{
    const SPlLibraryEntry entry = ResolvedEntry();
    const int userPages = static_cast<int>(m_core.m_userLibrary.Pages.size());
    if (Searching() || !entry.IsUserPage(userPages))
        return false;
    QListWidgetItem* item = LibView->itemAt(at);
    const bool overItem = item != nullptr;
    for (EPlAction item : {EPlAction::LibRemoveObject1, EPlAction::LibRenameObject1, EPlAction::LibObjProperties1})
        m_window.Action(item)->setVisible(overItem);
    m_transferMenu->clear();
    m_transferMenu->menuAction()->setVisible(overItem && userPages >= 2);
    if (overItem) {
        auto* group = new QActionGroup(m_transferMenu);
        for (int page = 0; page < userPages; ++page) {
            QAction* choice = m_transferMenu->addAction(QtText(m_core.m_userLibrary.Pages[page].GetName()));
            choice->setCheckable(true);
            choice->setChecked(page == entry.userPage);
            choice->setActionGroup(group);
            QObject::connect(choice, &QAction::triggered, this, [this, page] { LibTransferToPageClick(page); });
        }
    }
    if (showMenu)
        showMenu(m_menu);
    else
        m_menu->popup(QCursor::pos());
    return true;
}

void CPlLibraryPanel::LibraryChanged()
{
    (void)m_core.m_userLibrary.SaveUserLibrary();  // an unwritable library file is reported there
    CurrentAppHelper()->RefreshLibraryView(false);
}

void CPlLibraryPanel::LibRemoveObject1Click()
{
    if (QListWidgetItem* item = LibView->currentItem())
        m_core.RemoveLibraryObject(item->data(Qt::UserRole).toInt());
}

int CPlLibraryPanel::CurrentLibraryObject() const
{
    QListWidgetItem* item = LibView->currentItem();
    if (item == nullptr)
        return -1;
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < m_core.m_userLibrary.GetPartCount() ? index : -1;
}

void CPlLibraryPanel::LibRenameObject1Click()
{
    const int index = CurrentLibraryObject();
    if (index < 0)
        return;
    QString name = QtText(m_core.m_userLibrary.Parts[index].Caption);
    if (!askName || !askName(name))
        return;
    m_core.RenameLibraryObject(index, PlText(name));
}

void CPlLibraryPanel::LibExportObject1Click()
{
    const int index = CurrentLibraryObject();
    if (index < 0)
        return;
    CPlOptions& options = *CPlOptions::GetInstance();
    const CPlStringW proposed = m_core.m_userLibrary.Parts[index].Caption + u".mvo";
    CPlStringW path;
    if (chooseExportFile) {
        path = chooseExportFile(options.LastOpenFolder, proposed);
    } else {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        path = PlText(QFileDialog::getSaveFileName(this, QString(), QtText(options.LastOpenFolder + proposed),
                                                   QtText(texts.GetMessageText(18, u"Mirvale projects"))
                                                       + QStringLiteral(" (*.mvo)")));
    }
    if (path.IsEmpty())
        return;
    path = path.BackslashesToSlashes();
    options.LastOpenFolder = path.ExtractFolder();
    (void)m_core.ExportLibraryObject(index, path);  // a failed save is reported there
}

void CPlLibraryPanel::LibImportObject1Click()
{
    const SPlLibraryEntry entry = ResolvedEntry();
    if (!entry.IsUserPage(static_cast<int>(m_core.m_userLibrary.Pages.size())))
        return;
    CPlOptions& options = *CPlOptions::GetInstance();
    std::vector<CPlStringW> files;
    if (chooseImportFiles) {
        files = chooseImportFiles(options.LastOpenFolder);
    } else {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        for (const QString& file : QFileDialog::getOpenFileNames(this, QString(), QtText(options.LastOpenFolder),
                                                                 QtText(texts.GetMessageText(18, u"Mirvale projects"))
                                                                     + QStringLiteral(" (*.mvo *.kdt)")))
            files.push_back(PlText(file));
    }
    if (files.empty())
        return;
    options.LastOpenFolder = files.front().BackslashesToSlashes().ExtractFolder();
    for (const CPlStringW& file : files)
        m_core.m_userLibrary.ImportObjectFile(file.BackslashesToSlashes(), entry.userPage);
    LibraryChanged();
}

void CPlLibraryPanel::LibTransferToPageClick(int page)
{
    const int index = CurrentLibraryObject();
    if (index < 0)
        return;
    m_core.m_userLibrary.Parts[index].UserLibID = page;
    LibraryChanged();
}

void CPlLibraryPanel::LibSortClick(int kind)
{
    const SPlLibraryEntry entry = ResolvedEntry();
    if (!entry.IsUserPage(static_cast<int>(m_core.m_userLibrary.Pages.size())))
        return;
    m_core.m_userLibrary.SortUserParts(kind, entry.userPage);
    LibraryChanged();
}
