#include "dialogs/layers_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/application_core.h"
#include "drawing/button_pictures.h"
#include "dialogs/wrapping_tool_bar.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "document/view_layers.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"

namespace {

constexpr int kFloatingMinimumWidth = 205;
constexpr int kButtonSide = 18;

constexpr int kMinimumPlacedWidth = 174;

CPlStringW LayersText(int item, const char16_t* fallback)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    return texts.GetText(texts.LayersWindowSection, item, fallback);
}

}  // namespace

// Draws the opacity of a translucent layer at the right end of its row, after the row.
class TFormLayers::CRowPainter final : public QStyledItemDelegate {
public:
    explicit CRowPainter(TFormLayers& form) : QStyledItemDelegate(&form), m_form(form) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_form.isVisible() || m_form.m_core.m_closing)
            return;
        const QString text = m_form.RowOpacityText(index.row());
        if (text.isEmpty())
            return;
        const int width = option.fontMetrics.horizontalAdvance(text);
        const int x = m_form.LvLayers->viewport()->width() - option.rect.left() - width - 3;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(QPoint(x, option.rect.top() + 2 + option.fontMetrics.ascent()), text);
        painter->restore();
    }

private:
    TFormLayers& m_form;
};

TFormLayers::TFormLayers(CPlAppCore& core, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_core(core)
{
    setObjectName("FormLayers");
    setWindowTitle("Layers");
    resize(m_floatingSize);
    setMinimumSize(kFloatingMinimumWidth, 60);

    ToolBar1 = new CPlWrappingToolBar(this, QSize(kButtonSide, kButtonSide));
    ToolBar1->setObjectName("ToolBar1");
    const auto button = [this](const char* hint, EPlLayerImage image, void (TFormLayers::*click)()) {
        auto* action = new QAction(LayerImage(image), QString::fromLatin1(hint), this);
        connect(action, &QAction::triggered, this, click);
        ToolBar1->AddAction(action);
        return action;
    };
    BtnAdd = button("Add Layer", EPlLayerImage::Add, &TFormLayers::BtnAddClick);
    BtnRemove = button("Remove", EPlLayerImage::Remove, &TFormLayers::BtnRemoveClick);
    BtnRename = button("Rename", EPlLayerImage::Rename, &TFormLayers::BtnRenameClick);
    BtnMoveUp = button("Move Up", EPlLayerImage::MoveUp, &TFormLayers::BtnMoveUpClick);
    BtnMoveDown = button("Move Down", EPlLayerImage::MoveDown, &TFormLayers::BtnMoveDownClick);

    OpacityPopup = new QMenu(this);
    m_opacityGroup = new QActionGroup(this);
    m_opacityGroup->setExclusive(true);
    for (int tag : kPlLayerOpacities) {
        QAction* item = OpacityPopup->addAction(QString::number(tag) + "%");
        item->setCheckable(true);
        item->setData(tag);
        m_opacityGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { Opacity100Click(tag); });
    }
    connect(OpacityPopup, &QMenu::aboutToShow, this, &TFormLayers::OpacityPopupPopup);
    BtnOpacity = new QToolButton(ToolBar1);
    BtnOpacity->setObjectName("BtnOpacity");
    BtnOpacity->setText("Opacity");
    BtnOpacity->setToolTip("Opacity");
    BtnOpacity->setIcon(LayerImage(EPlLayerImage::Opacity));
    BtnOpacity->setMenu(OpacityPopup);
    BtnOpacity->setPopupMode(QToolButton::InstantPopup);
    // The menu opens below the button; the button is too small for an arrow beside its picture.
    BtnOpacity->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    ToolBar1->AddButton(BtnOpacity);
    ToolBar1->AddSeparator();
    BtnMergeAll = button("Merge All Layers", EPlLayerImage::MergeAll, &TFormLayers::BtnMergeAllClick);
    BtnMergeVisible = button("Merge Visible Layers", EPlLayerImage::MergeVisible, &TFormLayers::BtnMergeVisibleClick);
    ToolBar1->AddSeparator();
    Btn3DAll = button("Show Invisible Layers in 3D", EPlLayerImage::ShowIn3D, &TFormLayers::Btn3DAllClick);
    Btn3DAll->setCheckable(true);
    ToolBar1->AddSeparator();
    BtnDock = button("Dock", EPlLayerImage::Dock, &TFormLayers::BtnDockClick);

    LvLayers = new QListWidget(this);
    LvLayers->setFocusPolicy(Qt::ClickFocus);
    LvLayers->setSelectionMode(QAbstractItemView::SingleSelection);
    LvLayers->setEditTriggers(QAbstractItemView::EditKeyPressed);
    LvLayers->setItemDelegate(new CRowPainter(*this));
    connect(LvLayers, &QListWidget::itemChanged, this, &TFormLayers::LvLayersChange);
    connect(LvLayers, &QListWidget::itemSelectionChanged, this, &TFormLayers::LvLayersSelectItem);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(LvLayers);

    QRect bounds;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    if (ParsePlacement(CPlOptions::GetInstance()->LayerFormOptions, screenSize, bounds)) {
        setGeometry(bounds);
        m_floatingSize = bounds.size();
        m_noStoredPlacement = false;
    }
    LogPrintf("TFormLayers\n");
    Relocalize();
}

TFormLayers::~TFormLayers()
{
    m_updating = true;
}

bool TFormLayers::ParsePlacement(const CPlStringA& text, const QSize& screen, QRect& bounds)
{
    if (text.size() <= 9)
        return false;
    int numbers[5];
    if (ScanSeparatedInts(text.c_str(), '~', numbers, 5) != 5)
        return false;
    int left = std::max(numbers[1], 0);
    int top = std::max(numbers[2], 0);
    int width = numbers[3];
    const int height = numbers[4];
    // A size below zero or beyond the screen is no placement the clamps could mend.
    if (width < 0 || height < 0 || width > screen.width() || height > screen.height())
        return false;
    width = std::max(width, kMinimumPlacedWidth);
    if (static_cast<long long>(left) + width > screen.width())
        left = screen.width() - width;
    if (static_cast<long long>(top) + height > screen.height())
        top = screen.height() - height;
    bounds = QRect(left, top, width, height);
    return true;
}

void TFormLayers::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.LayersWindowSection < 0)
        return;
    setWindowTitle(QtText(LayersText(1, u"Layers")));
    const struct {
        QAction* action;
        int item;
    } hints[] = {{BtnAdd, 3},          {BtnRemove, 4}, {BtnRename, 5},   {BtnMergeAll, 6},
                 {BtnMergeVisible, 7}, {BtnMoveUp, 8}, {BtnMoveDown, 9}, {Btn3DAll, 10}};
    for (const auto& hint : hints) {
        CPlStringW text;
        if (texts.LookupText(texts.LayersWindowSection, hint.item, text) && !text.empty())
            hint.action->setToolTip(QtText(text).remove('&'));
    }
    CPlStringW opacity;
    if (texts.LookupText(texts.LayersWindowSection, 11, opacity) && !opacity.empty())
        BtnOpacity->setToolTip(QtText(opacity).remove('&'));
}

CPlViewLayers& TFormLayers::Layers() const
{
    return m_core.CurrentFloor().ViewLayers;
}

QString TFormLayers::RowCaption(int layer) const
{
    const CPlStringW name = Layers().GetLayerName(layer);
    if (!name.empty())
        return QtText(name);
    return QtText(CPlLocalize::GetInstance()->GetMessageText(57, u"General Layer"));
}

int TFormLayers::SelectedLayer() const
{
    const int row = LvLayers->currentRow();
    if (row < 0 || !LvLayers->item(row)->isSelected())
        return -1;
    return LayerOfRow(row, LvLayers->count());
}

QString TFormLayers::RowOpacityText(int row) const
{
    const int layer = LayerOfRow(row, LvLayers->count());
    const int transparency = Layers().GetLayerOpacity(layer);
    if (transparency < 1)
        return QString();
    return QtText(LayersText(11, u"Opacity")) + ": " + QString::number(100 - transparency) + "%";
}

void TFormLayers::RefreshList()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    const bool suspended = isVisible();
    if (suspended)
        LvLayers->setUpdatesEnabled(false);
    const CPlViewLayers& layers = Layers();
    const int count = layers.GetCount();
    const int reused = std::min(LvLayers->count(), count);
    QListWidgetItem* active = nullptr;
    for (int i = 0; i < count; ++i) {
        QListWidgetItem* item = nullptr;
        if (i < reused) {
            item = LvLayers->item(reused - i - 1);
        } else {
            item = new QListWidgetItem();
            LvLayers->insertItem(0, item);
        }
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setText(RowCaption(i));
        item->setCheckState(layers.IsLayerVisible(i) ? Qt::Checked : Qt::Unchecked);
        if (i == layers.Active)
            active = item;
    }
    while (LvLayers->count() > count)
        delete LvLayers->takeItem(LvLayers->count() - 1);
    LvLayers->clearSelection();
    if (active) {
        LvLayers->setCurrentItem(active);
        active->setSelected(true);
        LvLayers->scrollToItem(active);
    }
    Btn3DAll->setChecked(layers.GetShowHiddenIn3D());
    UpdateButtons();
    if (suspended) {
        LvLayers->setUpdatesEnabled(true);
        LvLayers->viewport()->update();
    }
    m_updating = wasUpdating;
}

void TFormLayers::UpdateButtons()
{
    const int row = SelectedLayer() >= 0 ? LvLayers->currentRow() : -1;
    const int rows = LvLayers->count();
    BtnRemove->setEnabled(row >= 0 && rows >= 2);
    BtnOpacity->setEnabled(row >= 0);
    BtnMoveUp->setEnabled(row > 0);
    BtnMoveDown->setEnabled(row >= 0 && row < rows - 1);
}

CPlStringA TFormLayers::GetPlacementText() const
{
    if (m_docked)
        return CPlOptions::GetInstance()->LayerFormOptions;
    char text[80];
    std::snprintf(text, sizeof text, "0~%d~%d~%d~%d~", x(), y(), width(), height());
    return CPlStringA(text);
}

void TFormLayers::SetDocked(bool docked)
{
    // Floating again it takes the size it had before it was docked.
    if (m_docked && !docked)
        resize(m_floatingSize);
    m_docked = docked;
    BtnDock->setText(docked ? "Undock" : "Dock");
    BtnDock->setIcon(LayerImage(docked ? EPlLayerImage::Undock : EPlLayerImage::Dock));
    // Docked it takes the width of the library panel, its tool bar folding what does not fit
    // into the bar's extension menu; floating it keeps room for the first buttons.
    setMinimumWidth(docked ? 0 : kFloatingMinimumWidth);
}

void TFormLayers::RefreshLayersMenu(bool alsoWindow)
{
    CurrentAppHelper()->RefreshLayersMenu(alsoWindow);
}

void TFormLayers::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshList();
    if (m_noStoredPlacement && !m_docked) {
        if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            int left = main->x() + main->width();
            if (screen && left + width() > screen->size().width())
                left = screen->size().width() - width();
            move(left, main->y() + 40);
        }
        m_noStoredPlacement = false;
    }
    m_updating = false;
}

void TFormLayers::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window.
    if (m_closeHandler)
        m_closeHandler();
    QWidget::closeEvent(event);
}

void TFormLayers::BtnAddClick()
{
    m_core.RecordUndo(true);
    CPlViewLayers& layers = Layers();
    const int n = layers.GetCount();
    const CPlStringW name = CPlLocalize::GetInstance()->GetMessageText(56, u"Layer") + u" " + CPlStringW(n);
    layers.AddLayer(name);
    layers.Active = n;
    RefreshLayersMenu(false);
    const bool wasUpdating = m_updating;
    m_updating = true;
    auto* item = new QListWidgetItem(QtText(name));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setCheckState(layers.IsLayerVisible(n) ? Qt::Checked : Qt::Unchecked);
    LvLayers->insertItem(0, item);
    LvLayers->clearSelection();
    LvLayers->setCurrentItem(item);
    item->setSelected(true);
    m_updating = wasUpdating;
    UpdateButtons();
    LvLayers->editItem(item);
}

void TFormLayers::BtnRemoveClick()
{
    const int layer = SelectedLayer();
    if (layer < 0)
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW question =
        LayersText(2,
                   u"This command will also remove all objects on that layer\n(consider using one of the Merge "
                   u"commands).\nDo you want to continue?");
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const int answer = helper->ShowMessageBox(question, texts.GetMessageText(33, u"Warning"),
                                              kPlMsgIconWarning | kPlMsgYesNo, nullptr);
    if (answer != kPlMsgResultYes)
        return;
    m_core.RecordUndo(true);
    if (!m_core.CurrentFloor().DeleteLayer(layer))
        return;
    const bool wasUpdating = m_updating;
    m_updating = true;
    delete LvLayers->takeItem(LvLayers->currentRow());
    const int row = LvLayers->currentRow();
    if (row >= 0) {
        LvLayers->item(row)->setSelected(true);
        Layers().Active = LayerOfRow(row, LvLayers->count());
    }
    m_updating = wasUpdating;
    UpdateButtons();
    helper->RedrawPlan();
    RefreshLayersMenu(false);
}

void TFormLayers::BtnRenameClick()
{
    if (SelectedLayer() >= 0)
        LvLayers->editItem(LvLayers->currentItem());
}

void TFormLayers::BtnMergeAllClick()
{
    m_core.RecordUndo(true);
    m_core.CurrentFloor().MergeAllLayers();
    RefreshLayersMenu(true);
    CurrentAppHelper()->RedrawPlan();
}

void TFormLayers::BtnMergeVisibleClick()
{
    m_core.RecordUndo(true);
    m_core.CurrentFloor().MergeVisibleLayers();
    RefreshLayersMenu(true);
    CurrentAppHelper()->RedrawPlan();
}

void TFormLayers::BtnMoveUpClick()
{
    const int layer = SelectedLayer();
    if (layer < 0 || LvLayers->currentRow() == 0)
        return;
    m_core.RecordUndo(true);
    m_core.CurrentFloor().SwapLayers(layer, layer + 1);
    RefreshLayersMenu(true);
    CurrentAppHelper()->RedrawPlan();
}

void TFormLayers::BtnMoveDownClick()
{
    const int layer = SelectedLayer();
    if (layer < 0 || LvLayers->currentRow() == LvLayers->count() - 1)
        return;
    m_core.RecordUndo(true);
    m_core.CurrentFloor().SwapLayers(layer, layer - 1);
    RefreshLayersMenu(true);
    CurrentAppHelper()->RedrawPlan();
}

void TFormLayers::Opacity100Click(int tag)
{
    const int layer = SelectedLayer();
    if (layer < 0)
        return;
    m_core.RecordUndo(true);
    // The menu offers opacity; the layer keeps transparency.
    Layers().SetLayerOpacity(layer, 100 - tag);
    RefreshLayersMenu(true);
    CurrentAppHelper()->RedrawPlan();
}

void TFormLayers::OpacityPopupPopup()
{
    const int layer = SelectedLayer();
    if (layer < 0)
        return;
    const int opacity = 100 - Layers().GetLayerOpacity(layer);
    for (QAction* item : OpacityPopup->actions())
        item->setChecked(false);
    // An opacity the menu does not offer leaves every item unchecked.
    m_opacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* item : OpacityPopup->actions())
        if (item->data().toInt() == opacity)
            item->setChecked(true);
    m_opacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void TFormLayers::Btn3DAllClick()
{
    CPlViewLayers& layers = Layers();
    layers.SetShowHiddenIn3D(!layers.GetShowHiddenIn3D());
    Btn3DAll->setChecked(layers.GetShowHiddenIn3D());
    // No undo step, but the file keeps the switch.
    m_core.MarkModified();
}

void TFormLayers::BtnDockClick()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    if (m_docked)
        m_noStoredPlacement = false;
    else
        m_floatingSize = size();
    const bool dock = !m_docked;
    if (m_dockHandler)
        m_dockHandler(dock);
    SetDocked(dock);
    m_updating = wasUpdating;
}

void TFormLayers::LvLayersChange(QListWidgetItem* item)
{
    if (m_updating || m_core.m_closing || item == nullptr)
        return;
    const int layer = LayerOfRow(LvLayers->row(item), LvLayers->count());
    CPlViewLayers& layers = Layers();
    const bool checked = item->checkState() == Qt::Checked;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (checked != layers.IsLayerVisible(layer)) {
        m_core.RecordUndo(true);
        layers.SetLayerVisible(layer, checked);
        m_core.DeselectAll(false);
        helper->RedrawPlan();
        helper->RefreshPartsList();
        return;
    }
    // Otherwise the caption was edited in place.
    if (item->text() == RowCaption(layer))
        return;
    m_core.RecordUndo(true);
    LvLayers->setCurrentItem(item);
    layers.SetLayerName(layer, PlText(item->text()));
    RefreshLayersMenu(false);
}

void TFormLayers::LvLayersSelectItem()
{
    if (m_updating || m_core.m_closing)
        return;
    const int layer = SelectedLayer();
    if (layer >= 0)
        Layers().Active = layer;
    UpdateButtons();
}
