#include "dialogs/form_controls.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSizeGrip>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "drawing/font.h"
#include "drawing/device_context.h"

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, width, 21);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(x, y);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->move(x, y);
    return button;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, int x, int y, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    // Its caption is its face until it is given a picture.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setGeometry(x, y, width, 22);
    return button;
}

void ShowPicture(QToolButton* button, const QIcon& picture)
{
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    button->setIcon(picture);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SetShown(QWidget* widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

namespace {

// Qt's composite controls place their own insides.
bool PlacesItsInsides(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
        || qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr
        || qobject_cast<const QTabBar*>(widget) != nullptr || qobject_cast<const QToolBar*>(widget) != nullptr
        || qobject_cast<const QLineEdit*>(widget) != nullptr;
}

// A background filling its whole parent lies under the controls by design.
bool IsBackground(const QWidget* parent, const QWidget* child)
{
    return child->geometry().contains(parent->rect());
}

void MoveBy(QWidget* widget, int dx, int dy)
{
    widget->move(widget->x() + dx, widget->y() + dy);
}

// Moves the controls of the row (or column) at and beyond `second` out of `first`'s way.
void GiveWay(const std::vector<QWidget*>& controls, const QWidget* first, const QWidget* second, bool across)
{
    constexpr int kGap = 4;
    const QRect a = first->geometry();
    const QRect b = second->geometry();
    const int shift = across ? a.right() + 1 + kGap - b.left() : a.bottom() + 1 + kGap - b.top();
    for (QWidget* control : controls) {
        if (control == first)
            continue;
        const QRect c = control->geometry();
        const bool inLine = across ? c.left() >= b.left() && c.top() <= b.bottom() && c.bottom() >= b.top()
                                   : c.top() >= b.top() && c.left() <= b.right() && c.right() >= b.left();
        if (inLine)
            MoveBy(control, across ? shift : 0, across ? 0 : shift);
    }
}

void FitChildren(QWidget* parent, const QWidget* form)
{
    std::vector<QWidget*> controls;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisibleTo(form) || qobject_cast<QSizeGrip*>(child))
            continue;
        controls.push_back(child);
        if (!PlacesItsInsides(child))
            FitChildren(child, form);
    }
    if (parent->layout() != nullptr)
        return;
    for (QWidget* control : controls) {
        const QSize need = TextNeed(control);
        if (need.width() > control->width() || need.height() > control->height())
            control->resize(std::max(need.width(), control->width()), std::max(need.height(), control->height()));
    }
    // Each pass moves one control out of another's way, the later in reading order giving
    // way: to the right when they meet in one row, else downwards.
    const int passes = static_cast<int>(controls.size() * controls.size()) + 1;
    for (int pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < controls.size() && !moved; ++i) {
            for (size_t j = i + 1; j < controls.size() && !moved; ++j) {
                const QWidget* a = controls[i];
                const QWidget* b = controls[j];
                if (IsBackground(parent, a) || IsBackground(parent, b))
                    continue;
                const QRect common = a->geometry() & b->geometry();
                if (common.isEmpty())
                    continue;
                // In one row when they share most of the lower one's height.
                const bool across = common.height() * 2 > std::min(a->height(), b->height());
                const bool aFirst = across ? std::pair(a->x(), a->y()) <= std::pair(b->x(), b->y())
                                           : std::pair(a->y(), a->x()) <= std::pair(b->y(), b->x());
                GiveWay(controls, aFirst ? a : b, aFirst ? b : a, across);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    // The parent holds them all, with the margin its leftmost and topmost controls keep.
    QRect extent;
    int marginX = 8, marginY = 8;
    for (const QWidget* control : controls) {
        if (IsBackground(parent, control))
            continue;
        extent |= control->geometry();
        marginX = std::min(marginX, std::max(control->x(), 4));
        marginY = std::min(marginY, std::max(control->y(), 4));
    }
    if (extent.isEmpty())
        return;
    const QSize wanted(std::max(parent->width(), extent.right() + 1 + marginX),
                       std::max(parent->height(), extent.bottom() + 1 + marginY));
    if (wanted == parent->size())
        return;
    if (parent->minimumSize() == parent->maximumSize())
        parent->setFixedSize(wanted);
    else
        parent->resize(wanted);
}

}  // namespace

QSize TextNeed(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return QSize();
        if (label->wordWrap())
            return QSize(0, label->heightForWidth(label->width()));
        return label->sizeHint();
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly
            || (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonFollowStyle))
            return QSize();
        const QSize hint = tool->sizeHint();
        if (!tool->autoRaise() || tool->toolButtonStyle() != Qt::ToolButtonTextOnly)
            return hint;
        // A flat key shows its caption inside its one-pixel frame; the margins the style
        // keeps round a raised button's caption are no part of what it needs.
        QString text = tool->text();
        text.remove(QLatin1Char('&'));
        const QFontMetrics metrics = tool->fontMetrics();
        const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        return QSize(std::min(hint.width(), metrics.horizontalAdvance(text) + 2 * frame + 2),
                     std::min(hint.height(), metrics.height() + 2 * frame));
    }
    if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
        if (push->text().isEmpty())
            return QSize();
        // The style's least button width is no part of the text.
        const QStyle* style = push->style();
        QString text = push->text();
        text.remove(QLatin1Char('&'));
        int width = push->fontMetrics().horizontalAdvance(text)
            + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
        if (!push->icon().isNull())
            width += push->iconSize().width() + 4;
        return QSize(std::min(width, push->sizeHint().width()), push->sizeHint().height());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title().isEmpty() ? QSize() : QSize(group->minimumSizeHint().width(), 0);
    return QSize();
}

void FitToTexts(QWidget* form)
{
    FitChildren(form, form);
    // A laid-out form takes at least the size its layout asks for its texts.
    if (form->layout() == nullptr)
        return;
    form->layout()->activate();
    QSize wanted = form->size().expandedTo(form->layout()->totalSizeHint());
    // Wrapped texts take their height at the width the form gets.
    if (form->layout()->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), form->layout()->totalHeightForWidth(wanted.width())));
    if (form->minimumSize() == form->maximumSize()) {
        if (wanted != form->size())
            form->setFixedSize(wanted);
        return;
    }
    form->setMinimumSize(form->minimumSize().expandedTo(form->layout()->totalMinimumSize()));
    if (wanted != form->size())
        form->resize(wanted);
}

QColor ColorRefColor(uint32_t colour, int alpha)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF), alpha);
}

QPainter& ImagePainter(CPlImageBox* image)
{
    QPainter& painter = *image->Control().GetCanvasHdc()->Painter();
    painter.resetTransform();
    return painter;
}

bool ChooseFontDialog(QWidget* parent, CPlFont& font)
{
    SPlVclFont record;
    font.ToVclFont(record);
    QFont initial(QtText(record.Name));
    initial.setPointSize(record.Size > 0 ? record.Size : 8);
    initial.setBold(record.Bold);
    initial.setItalic(record.Italic);
    initial.setUnderline(record.Underline);
    initial.setStrikeOut(record.StrikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return false;
    record.Name = PlText(chosen.family());
    record.Size = chosen.pointSize();
    record.Bold = chosen.bold();
    record.Italic = chosen.italic();
    record.Underline = chosen.underline();
    record.StrikeOut = chosen.strikeOut();
    font.FromVclFont(record);
    return true;
}

QHBoxLayout* MakeDialogButtonRow(QWidget* dialog, QAbstractButton* calc, QPushButton*& ok, QPushButton*& cancel,
                                 QPushButton*& help)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setAutoDefault(false);
    help = new QPushButton(QStringLiteral("Help"), dialog);
    help->setObjectName(QStringLiteral("BtnHelp"));
    help->setAutoDefault(false);
    auto* row = new QHBoxLayout();
    if (calc != nullptr)
        row->addWidget(calc);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}
