#include "dialogs/sample_combo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

class CPlSampleDelegate final : public QStyledItemDelegate {
public:
    CPlSampleDelegate(CPlSampleComboBox::DrawItem draw, int height, QObject* parent)
        : QStyledItemDelegate(parent), m_draw(std::move(draw)), m_height(height)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_draw(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(80, m_height); }

private:
    CPlSampleComboBox::DrawItem m_draw;
    int m_height;
};

}  // namespace

CPlSampleComboBox::CPlSampleComboBox(QWidget* parent, DrawItem draw, int itemHeight)
    : QComboBox(parent), m_draw(std::move(draw))
{
    setItemDelegate(new CPlSampleDelegate(m_draw, itemHeight, this));
}

void CPlSampleComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0)
        m_draw(painter, currentIndex(),
               style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this), false);
}
