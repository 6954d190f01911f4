#include "output/parts_list_form.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "drawing/button_pictures.h"
#include "core/application_core.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "output/list_export_form.h"

namespace {

constexpr int kRowDataRole = Qt::UserRole;
// The high byte of a colour that stands for "no fill".
constexpr uint32_t kHollowByte = 0xEF;

// A row sorted by the window's comparison (the direction is part of it).
class CPlPartViewItem : public QTreeWidgetItem {
public:
    explicit CPlPartViewItem(const TFormPartsList& form) : m_form(form) { }
    bool operator<(const QTreeWidgetItem& other) const override { return m_form.PartViewCompare(*this, other) < 0; }

private:
    const TFormPartsList& m_form;
};

// The colour stripe at the left end of each row.
class CPlStripeDelegate : public QStyledItemDelegate {
public:
    CPlStripeDelegate(const TFormPartsList& form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != 0 || !m_form.isVisible())
            return;
        const QTreeWidgetItem* row = m_form.PartView->topLevelItem(index.row());
        uint32_t colour = 0;
        if (row == nullptr || !m_form.RowStripeColour(*row, colour))
            return;
        const QRect stripe(option.rect.left(), option.rect.top(), 3, option.rect.height());
        painter->fillRect(stripe, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    }

private:
    const TFormPartsList& m_form;
};

struct SColumnDef {
    int section;  // 0 PartsListDlg, 1 RoomPropertiesDlg
    int item;
    const char16_t* english;
    bool unit;
};

const SColumnDef kColumns[kPlListColumnKinds] = {
    {0, 2, u"Caption", false}, {0, 13, u"ID", false},   {0, 3, u"Size", true},
    {0, 4, u"Position", true}, {1, 12, u"Grid", false}, {0, 11, u"Price", false},
};

}  // namespace

TFormPartsList::TFormPartsList(CPlAppCore& core, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_core(core)
{
    LogPrintf("TFormPartsList\n");
    setObjectName(QStringLiteral("FormPartsList"));
    setWindowTitle(QStringLiteral("Object Listing"));
    resize(482, 286);
    m_state.Width = 482;
    m_state.Height = 286;
    CreateControls();
    CreatePopupMenu();
    ExportForm = new TFormListExport(this);
    ExportForm->setWindowFlags(Qt::Dialog);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(1920, 1080);
    ReadWindowState(CPlOptions::GetInstance()->PartListingOptions, screenSize.width(), screenSize.height());
}

TFormPartsList::~TFormPartsList() = default;

void TFormPartsList::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(28);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(2, 2, 4, 2);
    BtnGroupByType = new QToolButton(Panel1);
    BtnGroupByType->setObjectName(QStringLiteral("BtnGroupByType"));
    BtnGroupByType->setCheckable(true);
    BtnGroupByType->setToolTip(QStringLiteral("Group by type"));
    BtnGroupByType->setIcon(ButtonPicture(EPlButtonPicture::GroupByType));
    bar->addWidget(BtnGroupByType);
    EdFind = new QLineEdit(Panel1);
    EdFind->setObjectName(QStringLiteral("EdFind"));
    EdFind->setFixedWidth(120);
    EdFind->setPlaceholderText(QStringLiteral("Search"));
    BtnFind = EdFind->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::TrailingPosition);
    bar->addWidget(EdFind);
    LbTotalPrice = new QLabel(QStringLiteral("Total price: N/A"), Panel1);
    LbTotalPrice->setObjectName(QStringLiteral("LbTotalPrice"));
    LbTotalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(LbTotalPrice, 1);
    BtnColDef = new QToolButton(Panel1);
    BtnColDef->setObjectName(QStringLiteral("BtnColDef"));
    BtnColDef->setToolTip(QStringLiteral("Columns"));
    BtnColDef->setIcon(ButtonPicture(EPlButtonPicture::Columns));
    BtnColDef->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(BtnColDef);
    BtnDock = new QToolButton(Panel1);
    BtnDock->setObjectName(QStringLiteral("BtnDock"));
    BtnDock->setIcon(LayerImage(EPlLayerImage::Dock));
    bar->addWidget(BtnDock);
    layout->addWidget(Panel1);

    PartView = new QTreeWidget(this);
    PartView->setObjectName(QStringLiteral("PartView"));
    PartView->setRootIsDecorated(false);
    PartView->setUniformRowHeights(true);
    PartView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PartView->setSelectionBehavior(QAbstractItemView::SelectRows);
    PartView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PartView->setContextMenuPolicy(Qt::CustomContextMenu);
    PartView->setColumnCount(1);
    PartView->header()->setSortIndicatorShown(true);
    PartView->header()->setSectionsClickable(true);
    PartView->setItemDelegate(new CPlStripeDelegate(*this, PartView));
    PartView->installEventFilter(this);
    m_columnKinds = {kPlListColCaption};
    layout->addWidget(PartView);

    connect(BtnGroupByType, &QToolButton::clicked, this, [this] { ChkGroupedClick(); });
    connect(BtnFind, &QAction::triggered, this, [this] { BtnFindClick(); });
    connect(EdFind, &QLineEdit::returnPressed, this, [this] { BtnFindClick(); });
    connect(BtnDock, &QToolButton::clicked, this, [this] { BtnDockClick(); });
    connect(PartView->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { PartViewColumnClick(column); });
    connect(PartView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PartViewMouseDown(at); });
    connect(PartView, &QTreeWidget::itemDoubleClicked, this, [this] { Properties1Click(); });
    connect(PartView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& index : selected.indexes())
                    if (index.column() == 0)
                        PartViewSelectItem(PartView->topLevelItem(index.row()), true);
                for (const QModelIndex& index : deselected.indexes())
                    if (index.column() == 0)
                        PartViewSelectItem(PartView->topLevelItem(index.row()), false);
            });
}

QAction* TFormPartsList::AddMenuItem(QMenu* menu, const QString& text, std::function<void()> handler)
{
    QAction* item = menu->addAction(text);
    connect(item, &QAction::triggered, this, std::move(handler));
    return item;
}

void TFormPartsList::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    QMenu* menu = PopupMenu1;
    auto forward = [this](const char* command) {
        return [this, command] {
            if (runMainCommand)
                runMainCommand(command);
        };
    };
    Properties1 = AddMenuItem(menu, QStringLiteral("Properties..."), [this] { Properties1Click(); });
    FollowtheLink1 = AddMenuItem(menu, QStringLiteral("Follow the Link"), forward("FollowtheLink1"));
    Copy1 = AddMenuItem(menu, QStringLiteral("Copy"), forward("Copy1"));
    RemoveObject1 = AddMenuItem(menu, QStringLiteral("Remove Object(s)"), forward("RemoveObject1"));
    ObjectswithSameColor1 =
        AddMenuItem(menu, QStringLiteral("Objects with Same Color"), forward("Selectobjectswithsamecolor1"));
    menu->addSeparator();
    Lock1 = AddMenuItem(menu, QStringLiteral("Lock"), forward("Lock1"));
    LockSize1 = AddMenuItem(menu, QStringLiteral("Lock Size"), forward("LockSize1"));
    Unlock1 = AddMenuItem(menu, QStringLiteral("Unlock"), forward("Unlock1"));
    menu->addSeparator();
    Group1 = AddMenuItem(menu, QStringLiteral("Group"), forward("Group1"));
    Ungroup1 = AddMenuItem(menu, QStringLiteral("Ungroup"), forward("Ungroup1"));
    menu->addSeparator();
    BringtoFront1 = AddMenuItem(menu, QStringLiteral("Bring to Front"), forward("BringToFront1"));
    SendtoBack1 = AddMenuItem(menu, QStringLiteral("Send to Back"), forward("SendToBack1"));
    OrderbyZposition1 = AddMenuItem(menu, QStringLiteral("Order by Z-position"), forward("OrderbyZposition1"));
    menu->addSeparator();
    CopyToClipboard1 =
        AddMenuItem(menu, QStringLiteral("Copy Object Listing to Clipboard"), [this] { CopyToClipboard1Click(); });
    menu->addSeparator();
    Refresh1 = AddMenuItem(menu, QStringLiteral("Refresh"), [this] { Refresh1Click(); });
    Columns1 = menu->addMenu(QStringLiteral("Columns"));
    PopupMenu2 = new QMenu(this);
    for (QMenu* columns : {Columns1, PopupMenu2}) {
        for (int kind = 1; kind < kPlListColumnKinds; ++kind) {
            QAction* item = columns->addAction(QtText(CPlStringW(kColumns[kind].english)));
            item->setCheckable(true);
            item->setData(kind);
            connect(item, &QAction::triggered, this, [this, item] { ColSize1Click(item); });
        }
    }
    BtnColDef->setMenu(PopupMenu2);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });
}

const CPlFloor* TFormPartsList::Floor() const
{
    return m_core.m_project.GetCurrentFloor();
}

bool TFormPartsList::Grouped() const
{
    return BtnGroupByType->isChecked();
}

// ---- Columns

void TFormPartsList::StoreColumnWidths()
{
    for (size_t column = 0; column < m_columnKinds.size(); ++column) {
        const int kind = m_columnKinds[column];
        const int width = PartView->columnWidth(static_cast<int>(column));
        if (kind >= 1 && kind < kPlListColumnKinds && width > 0)
            m_state.Widths[kind] = width;
    }
}

CPlStringW TFormPartsList::ColumnCaption(int kind) const
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const SColumnDef& def = kColumns[kind];
    CPlStringW caption = texts.GetText(def.section == 0 ? texts.PartsListDlgSection : texts.RoomPropertiesDlgSection,
                                       def.item, def.english);
    if (def.unit)
        caption += CPlStringW(u" [") + CPlStringW(m_core.m_project.UnitName) + u"]";
    return caption;
}

void TFormPartsList::UpdateColumnCaptions()
{
    QStringList labels;
    for (int kind : m_columnKinds)
        labels << QtText(ColumnCaption(kind));
    PartView->setHeaderLabels(labels);
}

void TFormPartsList::UpdateUnitCaptions()
{
    QTreeWidgetItem* header = PartView->headerItem();
    const QString unit = QtText(CPlStringW(m_core.m_project.UnitName));
    for (int column = 1; column < PartView->columnCount(); ++column) {
        const QString caption = header->text(column);
        const qsizetype bracket = caption.lastIndexOf(QLatin1Char('['));
        if (bracket >= 0)
            header->setText(column, caption.left(bracket + 1) + unit + QLatin1Char(']'));
    }
}

void TFormPartsList::RebuildColumns()
{
    PartView->clear();
    m_columnKinds = {kPlListColCaption};
    for (int kind = 1; kind < kPlListColumnKinds; ++kind)
        if (m_state.ColumnMask & (1 << kind))
            m_columnKinds.push_back(kind);
    m_state.ColumnMask |= 1;
    PartView->setColumnCount(static_cast<int>(m_columnKinds.size()));
    for (size_t column = 1; column < m_columnKinds.size(); ++column) {
        const int width = m_state.Widths[m_columnKinds[column]];
        PartView->setColumnWidth(static_cast<int>(column), width > 0 ? width : 50);
    }
    UpdateColumnCaptions();
}

void TFormPartsList::FitCaptionColumn()
{
    int others = 0;
    for (int column = 1; column < PartView->columnCount(); ++column)
        others += PartView->columnWidth(column);
    const int width = PartView->viewport()->width() - others;
    PartView->setColumnWidth(0, width > 20 ? width : 20);
    for (QMenu* columns : {Columns1, PopupMenu2})
        for (QAction* item : columns->actions())
            item->setChecked((m_state.ColumnMask & (1 << item->data().toInt())) != 0);
}

void TFormPartsList::ColSize1Click(QAction* item)
{
    // The item's check mark was already flipped by the click: it shows the new state.
    const int bit = 1 << item->data().toInt();
    if (item->isChecked())
        m_state.ColumnMask |= bit;
    else
        m_state.ColumnMask &= ~bit;
    RefreshListing();
}

// ---- Rows

void TFormPartsList::BuildGroupedList(const CPlFloor& floor)
{
    ::BuildGroupedList(floor, m_groupRows, m_groupIds);
}

const CPlPart* TFormPartsList::RowPart(const QTreeWidgetItem& row) const
{
    const int index = row.data(0, kRowDataRole).toInt();
    if (m_rowsGrouped)
        return index >= 0 && index < static_cast<int>(m_groupRows.size()) ? &m_groupRows[index] : nullptr;
    const CPlFloor* floor = Floor();
    if (floor == nullptr || index < 0 || index >= static_cast<int>(floor->Parts.size()))
        return nullptr;
    return &floor->Parts[index];
}

int TFormPartsList::ObjectIndexOf(const QTreeWidgetItem& row) const
{
    const int index = row.data(0, kRowDataRole).toInt();
    if (!m_rowsGrouped)
        return index;
    if (index < 0 || index >= static_cast<int>(m_groupIds.size()) || m_groupIds[index].Ids.empty())
        return -1;
    return m_groupIds[index].Ids.front();
}

bool TFormPartsList::RowStripeColour(const QTreeWidgetItem& row, uint32_t& colour) const
{
    const CPlPart* part = RowPart(row);
    if (part == nullptr)
        return false;
    colour = part->AppearFill.color;
    if ((colour >> 24) == kHollowByte)
        colour = part->LineColor;
    if ((colour >> 24) == kHollowByte)
        colour = 0xFFFFFF;
    colour &= 0xFFFFFF;
    return true;
}

int TFormPartsList::PartViewCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const
{
    const CPlPart* partA = RowPart(a);
    const CPlPart* partB = RowPart(b);
    if (partA == nullptr || partB == nullptr)
        return 0;
    const int columns = static_cast<int>(m_columnKinds.size());
    const bool inRange = m_sortColumn < columns;
    const int kind = inRange ? m_columnKinds[m_sortColumn] : kPlListColCaption;
    const int column = inRange ? m_sortColumn : 0;
    if (kind == kPlListColCaption || kind == kPlListColGrid) {
        // Texts compare in the list's own strings, case ignored, without copies.
        const int order = a.text(column).compare(b.text(column), Qt::CaseInsensitive);
        const int result = order < 0 ? -1 : (order > 0 ? 1 : 0);
        return m_sortAscending ? result : -result;
    }
    return ::PartViewCompare(*partA, *partB, CPlStringW(), CPlStringW(), kind, m_sortAscending);
}

void TFormPartsList::SortRows()
{
    PartView->sortItems(m_sortColumn < PartView->columnCount() ? m_sortColumn : 0, Qt::AscendingOrder);
    PartView->header()->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFormPartsList::RefreshListing()
{
    if (m_busy)
        return;
    const CPlFloor* floor = Floor();
    if (floor == nullptr) {
        PartView->clear();
        return;
    }
    LogPrintf("TFormPartsList::RefreshListing - start\n");
    m_refreshing = true;
    m_busy = true;
    const bool visible = isVisible();
    if (visible)
        PartView->setUpdatesEnabled(false);

    StoreColumnWidths();
    int present = 1;
    for (int kind : m_columnKinds)
        present |= 1 << kind;
    bool columnsChanged = false;
    if (present != (m_state.ColumnMask | 1)) {
        RebuildColumns();
        columnsChanged = true;
    }

    const bool grouped = Grouped();
    if (grouped)
        BuildGroupedList(*floor);
    m_rowsGrouped = grouped;
    const std::vector<CPlPart>& source = grouped ? m_groupRows : floor->Parts;
    m_sourceCount = static_cast<int>(source.size());
    const SPlPartsListServices services = PartsListServicesOf(m_core);
    const int columns = static_cast<int>(m_columnKinds.size());
    // The rows are taken out of the list while they are written (no change signals per
    // cell), reused in place, and put back at once.
    QList<QTreeWidgetItem*> rows = PartView->invisibleRootItem()->takeChildren();
    int row = 0;
    for (int i = 0; i < m_sourceCount; ++i) {
        const CPlPart& part = source[i];
        if (!IsListedPart(part, floor->ViewLayers))
            continue;
        if (row == rows.size())
            rows.append(new CPlPartViewItem(*this));
        QTreeWidgetItem* item = rows[row++];
        const SPlPartsListCells cells = PartsListCells(part, i, m_sourceCount, grouped, services);
        for (int column = 0; column < columns; ++column)
            item->setText(column, QtText(cells.Text[m_columnKinds[column]]));
        item->setData(0, kRowDataRole, i);
    }
    while (rows.size() > row)
        delete rows.takeLast();
    PartView->addTopLevelItems(rows);
    SortRows();

    // The selected states in one selection change.
    QItemSelection selection;
    int selectedRows = 0;
    QTreeWidgetItem* firstSelected = nullptr;
    QAbstractItemModel* model = PartView->model();
    for (int i = 0; i < row; ++i) {
        QTreeWidgetItem* item = PartView->topLevelItem(i);
        const CPlPart* part = RowPart(*item);
        if (part == nullptr || !part->Selected)
            continue;
        selection.select(model->index(i, 0), model->index(i, columns - 1));
        if (++selectedRows == 1)
            firstSelected = item;
    }
    PartView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    if (selectedRows == 1) {
        PartView->setCurrentItem(firstSelected, 0, QItemSelectionModel::NoUpdate);
        PartView->scrollToItem(firstSelected, QAbstractItemView::EnsureVisible);
    }
    if (visible) {
        PartView->setUpdatesEnabled(true);
        PartView->viewport()->update();
    }
    if (columnsChanged)
        FitCaptionColumn();
    m_refreshing = false;
    m_busy = false;
    UpdateTotalPrice();
    LogPrintf("TFormPartsList::RefreshListing - end\n");
}

void TFormPartsList::UpdateTotalPrice()
{
    std::vector<const CPlPart*> rows;
    rows.reserve(PartView->topLevelItemCount());
    for (int i = 0; i < PartView->topLevelItemCount(); ++i)
        if (const CPlPart* part = RowPart(*PartView->topLevelItem(i)))
            rows.push_back(part);
    const int64_t total = PartsListTotal(rows, m_rowsGrouped);
    LbTotalPrice->setText(QtText(TotalPriceLabel(total)));
    LbTotalPrice->setVisible(total > 0);
}

// ---- Selection

void TFormPartsList::PartViewSelectItem(QTreeWidgetItem* row, bool selected)
{
    if (row == nullptr || m_refreshing || m_core.m_closing)
        return;
    m_busy = true;
    std::vector<int32_t> objects;
    const int index = row->data(0, kRowDataRole).toInt();
    if (m_rowsGrouped) {
        if (index >= 0 && index < static_cast<int>(m_groupIds.size()))
            objects = m_groupIds[index].Ids;
    } else {
        objects.push_back(index);
    }
    for (int32_t object : objects) {
        if (selected)
            m_core.AddToSelection(object, false);
        else
            m_core.RemoveFromSelection(object, false);
    }
    if (!m_repaintPosted) {
        m_repaintPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { ListWndProc(); }, Qt::QueuedConnection);
    }
    m_busy = false;
}

void TFormPartsList::ListWndProc()
{
    m_repaintPosted = false;
    if (repaintPlan)
        repaintPlan();
    UpdateTotalPrice();
}

int TFormPartsList::RowOfObject(int current) const
{
    for (int i = 0; current >= 0 && i < PartView->topLevelItemCount(); ++i)
        if (ObjectIndexOf(*PartView->topLevelItem(i)) == current)
            return i;
    return -1;
}

int TFormPartsList::NextObjectIndex(int current) const
{
    const int count = PartView->topLevelItemCount();
    if (count == 0)
        return -1;
    const int found = RowOfObject(current);
    const int next = found < 0 || found == count - 1 ? 0 : found + 1;
    return ObjectIndexOf(*PartView->topLevelItem(next));
}

int TFormPartsList::PreviousObjectIndex(int current) const
{
    const int count = PartView->topLevelItemCount();
    if (count == 0)
        return -1;
    const int found = RowOfObject(current);
    const int previous = found <= 0 ? count - 1 : found - 1;
    return ObjectIndexOf(*PartView->topLevelItem(previous));
}

// ---- Sorting, finding, grouping

void TFormPartsList::PartViewColumnClick(int column)
{
    if (column == m_sortColumn && m_sortColumn < PartView->columnCount()) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    SortRows();
}

void TFormPartsList::BtnFindClick()
{
    const CPlStringW search = PlText(EdFind->text()).Lower();
    if (search.IsEmpty()) {
        if (beep)
            beep(0);
        else
            QApplication::beep();
        return;
    }
    const int count = PartView->topLevelItemCount();
    QTreeWidgetItem* start = PartView->currentItem();
    if (start == nullptr && !PartView->selectedItems().isEmpty())
        start = PartView->selectedItems().front();
    int first = start == nullptr ? 0 : PartView->indexOfTopLevelItem(start) + 1;
    const bool idShown = (m_state.ColumnMask & (1 << kPlListColId)) != 0;
    int idColumn = -1;
    for (size_t column = 0; column < m_columnKinds.size(); ++column)
        if (m_columnKinds[column] == kPlListColId)
            idColumn = static_cast<int>(column);
    for (int step = 0; step < count; ++step) {
        QTreeWidgetItem* row = PartView->topLevelItem((first + step) % count);
        bool match = PlText(row->text(0)).Lower().Find(search.CStr()) >= 0;
        if (!match && idShown && idColumn >= 0)
            match = PlText(row->text(idColumn)).Lower().Find(search.CStr()) >= 0;
        if (match) {
            PartView->clearSelection();
            row->setSelected(true);
            PartView->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            PartView->scrollToItem(row, QAbstractItemView::EnsureVisible);
            return;
        }
    }
    if (beep)
        beep(1);
    else
        QApplication::beep();
}

void TFormPartsList::ChkGroupedClick()
{
    RefreshListing();
}

// ---- Row menu and keys

void TFormPartsList::PrepareRowMenu(QTreeWidgetItem* under)
{
    const int selected = static_cast<int>(PartView->selectedItems().size());
    const CPlPart* part = under != nullptr ? RowPart(*under) : nullptr;
    Properties1->setEnabled(selected >= 1);
    FollowtheLink1->setVisible(part != nullptr && selected == 1 && !part->FileLink.IsEmpty());
    RemoveObject1->setEnabled(selected >= 1);
    ObjectswithSameColor1->setEnabled(selected == 1);
    for (QAction* item : {Lock1, LockSize1}) {
        item->setEnabled(selected >= 1);
        item->setVisible(part != nullptr && part->Locked == 0);
    }
    Unlock1->setVisible(part != nullptr && part->Locked != 0);
    Group1->setVisible(selected > 1);
    Group1->setEnabled(selected > 1);
    Ungroup1->setVisible(part != nullptr && part->Type == EPlPartType::Complex && selected == 1);
    BringtoFront1->setEnabled(selected >= 1);
    SendtoBack1->setEnabled(selected >= 1);
    OrderbyZposition1->setEnabled(selected > 1);
}

void TFormPartsList::PartViewMouseDown(const QPoint& position)
{
    QTreeWidgetItem* under = PartView->itemAt(position);
    if (under != nullptr)
        under->setSelected(true);
    PrepareRowMenu(under);
    if (showPopup)
        showPopup(PopupMenu1);
    else
        PopupMenu1->popup(QCursor::pos());
}

void TFormPartsList::Properties1Click()
{
    const QList<QTreeWidgetItem*> selected = PartView->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected row in displayed order.
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < PartView->topLevelItemCount() && first == nullptr; ++i)
        if (PartView->topLevelItem(i)->isSelected())
            first = PartView->topLevelItem(i);
    const int object = ObjectIndexOf(*first);
    CPlFloor* floor = m_core.m_project.GetCurrentFloor();
    if (floor != nullptr && object >= 0 && object < static_cast<int>(floor->Parts.size()))
        m_core.ShowProperties(&floor->Parts[object]);
}

bool TFormPartsList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PartView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::AltModifier)) {
            Properties1Click();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            if (runMainCommand)
                runMainCommand("RemoveObject1");
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Window

void TFormPartsList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormPartsList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TFormPartsList::FormShow()
{
    if (shownChanged)
        shownChanged(true);
    // Docked the button takes the window out of the dock, floating it puts it back.
    BtnDock->setIcon(LayerImage(IsDockedRight() ? EPlLayerImage::Undock : EPlLayerImage::Dock));
    UpdateUnitCaptions();
    RefreshListing();
    FitCaptionColumn();
}

void TFormPartsList::FormHide()
{
    if (shownChanged)
        shownChanged(false);
}

bool TFormPartsList::IsDockedRight() const
{
    return RightDockPanel != nullptr && RightDockPanel->widget() == this;
}

void TFormPartsList::BtnDockClick()
{
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    if (IsDockedRight()) {
        RightDockPanel->setWidget(nullptr);
        setParent(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        setGeometry(m_state.Left, m_state.Top, m_state.Width, m_state.Height);
        BtnDock->setIcon(LayerImage(EPlLayerImage::Dock));
        show();
    } else if (RightDockPanel != nullptr) {
        if (!IsDockedRight() && isWindow())
            m_state.Left = x(), m_state.Top = y(), m_state.Width = width(), m_state.Height = height();
        const bool wasVisible = isVisible();
        RightDockPanel->setWidget(this);
        BtnDock->setIcon(LayerImage(EPlLayerImage::Undock));
        setVisible(wasVisible);
    }
    UpdateColumnCaptions();
    if (updateRightDockPanel)
        updateRightDockPanel();
    if (focusPlan)
        focusPlan();
    m_refreshing = wasRefreshing;
}

void TFormPartsList::SetControlsEnabled(bool enabled)
{
    setEnabled(enabled);
    for (QWidget* control : {static_cast<QWidget*>(EdFind), static_cast<QWidget*>(PartView),
                             static_cast<QWidget*>(BtnDock), static_cast<QWidget*>(BtnGroupByType)})
        control->setEnabled(enabled);
}

CPlStringA TFormPartsList::GetWindowState()
{
    if (!IsDockedRight()) {
        m_state.Left = x();
        m_state.Top = y();
        m_state.Width = width();
        m_state.Height = height();
    }
    StoreColumnWidths();
    m_state.Grouped = Grouped();
    return m_state.Build();
}

void TFormPartsList::ReadWindowState(const CPlStringA& text, int screenWidth, int screenHeight)
{
    if (m_state.Read(text, screenWidth, screenHeight)) {
        setGeometry(m_state.Left, m_state.Top, m_state.Width > 0 ? m_state.Width : 482,
                    m_state.Height > 0 ? m_state.Height : 286);
        BtnGroupByType->setChecked(m_state.Grouped);
    }
    // The first rebuild adds the columns of the mask.
    PartView->clear();
    PartView->setColumnCount(1);
    m_columnKinds = {kPlListColCaption};
    UpdateColumnCaptions();
    m_state.Left = x();
    m_state.Top = y();
    m_state.Width = width();
    m_state.Height = height();
}

// ---- Listing

CPlStringW TFormPartsList::ListingText(const SPlListExportOptions& options) const
{
    std::vector<SPlListingRow> rows;
    for (int i = 0; i < PartView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem& row = *PartView->topLevelItem(i);
        if (const CPlPart* part = RowPart(row))
            rows.push_back({part, row.data(0, kRowDataRole).toInt()});
    }
    SPlListingLayout layout;
    layout.Grouped = m_rowsGrouped;
    layout.ColumnMask = m_state.ColumnMask;
    layout.SourceCount = m_sourceCount;
    layout.UnitName = CPlStringW(m_core.m_project.UnitName);
    layout.RotationCaption = PlText(ExportForm->ChkRotation->text());
    return BuildListingText(rows, options, layout, PartsListServicesOf(m_core));
}

void TFormPartsList::CopyToClipboard1Click()
{
    const bool ok = runExportDialog ? runExportDialog(*ExportForm) : ExportForm->ShowModal();
    if (!ok)
        return;
    QGuiApplication::clipboard()->setText(QtText(ListingText(ExportForm->Options())));
}

// ---- Language

void TFormPartsList::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.PartsListDlgSection;
    if (section < 0)
        return;
    auto text = [&texts](int s, int item, const QString& current) {
        return QtText(texts.GetText(s, item, PlText(current)));
    };
    auto caption = [&](int s, int item, QAction* action) { action->setText(text(s, item, action->text())); };
    setWindowTitle(text(section, 1, windowTitle()));
    for (QMenu* columns : {Columns1, PopupMenu2}) {
        for (QAction* item : columns->actions()) {
            const int kind = item->data().toInt();
            const SColumnDef& def = kColumns[kind];
            item->setText(text(def.section == 0 ? section : texts.RoomPropertiesDlgSection, def.item, item->text()));
        }
    }
    caption(section, 5, Properties1);
    caption(section, 6, RemoveObject1);
    caption(section, 7, CopyToClipboard1);
    BtnGroupByType->setToolTip(text(section, 9, BtnGroupByType->toolTip()));
    Columns1->setTitle(text(section, 10, Columns1->title()));
    BtnColDef->setToolTip(text(section, 10, BtnColDef->toolTip()));
    caption(texts.MessagesSection, 76, FollowtheLink1);
    caption(texts.MessagesSection, 78, Refresh1);
    EdFind->setPlaceholderText(text(texts.MessagesSection, 138, EdFind->placeholderText()));
    const int menu = texts.ObjectPopupMenuSection;
    caption(menu, 3, BringtoFront1);
    caption(menu, 4, SendtoBack1);
    caption(menu, 10, Lock1);
    caption(menu, 11, Unlock1);
    caption(menu, 12, Group1);
    caption(menu, 13, Ungroup1);
    caption(menu, 14, OrderbyZposition1);
    caption(menu, 15, ObjectswithSameColor1);
    caption(menu, 20, LockSize1);
    caption(texts.MainMenuSection, 44, Copy1);
    UpdateColumnCaptions();
    ExportForm->Localize();
}
