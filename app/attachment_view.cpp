#include "app/attachment_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "drawing/qt_text.h"
#include "drawing/device_context.h"

CPlAttachmentView::CPlAttachmentView(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("AttachmentView"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kPlAttachThumbWidth, kPlAttachThumbHeight));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(false);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling || m_editor == nullptr)
            return;
        CPlStringW text = PlText(item->text());
        m_editor->SetCaption(item->data(Qt::UserRole).toInt(), text);
        m_filling = true;
        item->setText(QtText(text));
        m_filling = false;
    });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && m_editor != nullptr)
            m_editor->OnListSelectionChanged();
    });
}

void CPlAttachmentView::ClearEntries()
{
    m_filling = true;
    clear();
    m_images.clear();
    m_filling = false;
}

void CPlAttachmentView::AddEntry(const CPlStringW& caption, int data, const CPlBitmap& thumbnail)
{
    m_filling = true;
    m_images.emplace_back(QPixmap::fromImage(thumbnail.Image()));
    auto* item = new QListWidgetItem(m_images.back(), QtText(caption), this);
    item->setData(Qt::UserRole, data);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_filling = false;
}

int CPlAttachmentView::SelectedEntryData()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void CPlAttachmentView::SelectEntryWithData(int data)
{
    QListWidgetItem* found = nullptr;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(Qt::UserRole).toInt() == data)
            found = item(row);
    }
    if (found != nullptr)
        setCurrentItem(found);
    else
        clearSelection();
}

void CPlAttachmentView::SetRemoveEnabled(bool enabled)
{
    if (removeEnabledChanged)
        removeEnabledChanged(enabled);
}

void CPlAttachmentView::DropEntryAt(int from, const QPoint& global)
{
    if (m_editor == nullptr || from < 0)
        return;
    const QPoint local = viewport()->mapFromGlobal(global);
    if (viewport()->rect().contains(local)) {
        QListWidgetItem* target = itemAt(local);
        if (target == nullptr) {
            m_editor->MoveItem(from, -1, true);
            return;
        }
        const int to = target->data(Qt::UserRole).toInt();
        if (to == from)
            return;
        const QRect bounds = visualItemRect(target);
        m_editor->MoveItem(from, to, local.x() > bounds.center().x());
        return;
    }
    double x = 0.0;
    double y = 0.0;
    if (planPointAt && planPointAt(global, x, y))
        m_editor->PlaceSelectedAt(x, y);
}

void CPlAttachmentView::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    QListWidgetItem* pressed = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    m_pressedData = pressed != nullptr ? pressed->data(Qt::UserRole).toInt() : -1;
    m_pressPos = event->position().toPoint();
    m_dragging = false;
}

void CPlAttachmentView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedData >= 0 && (event->buttons() & Qt::LeftButton) != 0) {
        if ((event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setCursor(Qt::DragMoveCursor);
        }
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void CPlAttachmentView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool dropped = m_dragging && event->button() == Qt::LeftButton;
    const int from = m_pressedData;
    m_dragging = false;
    m_pressedData = -1;
    unsetCursor();
    if (dropped)
        DropEntryAt(from, event->globalPosition().toPoint());
    else
        QListWidget::mouseReleaseEvent(event);
}
