#include "dialogs/side_edit_form.h"

#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/form_controls.h"
#include "dialogs/loc_controls.h"
#include "drawing/qt_text.h"
#include "foundation/localize.h"

namespace {

constexpr int kGlyphSize = 32;

// The glyph of a side: the plan as a square, the edge looked from drawn thick, and an
// arrow from outside that edge pointing at the plan. enabled false gives the grey image.
QPixmap SideGlyph(int side, bool enabled)
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor plan = enabled ? QColor(0xE8, 0xE0, 0xC8) : QColor(0xE0, 0xE0, 0xE0);
    const QColor edge = enabled ? QColor(0x80, 0x50, 0x20) : QColor(0xA0, 0xA0, 0xA0);
    const QColor arrow = enabled ? QColor(0x20, 0x60, 0xC0) : QColor(0xB0, 0xB0, 0xB0);
    painter.translate(kGlyphSize / 2.0, kGlyphSize / 2.0);
    // Drawn for the bottom edge, turned for the others.
    static const int turns[4] = {180, 90, 0, 270};
    painter.rotate(turns[side & 3]);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(plan);
    painter.drawRect(QRectF(-9, -13, 18, 16));
    painter.setPen(QPen(edge, 3.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-9, 3), QPointF(9, 3));
    QPainterPath head;
    head.moveTo(0, 5);
    head.lineTo(-6, 11);
    head.lineTo(-2, 11);
    head.lineTo(-2, 15);
    head.lineTo(2, 15);
    head.lineTo(2, 11);
    head.lineTo(6, 11);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    painter.drawPath(head);
    return pixmap;
}

QToolButton* MakeSideButton(QWidget* parent, const char* name, int side, int x, int y)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 41, 41);
    button->setProperty("Tag", side);
    QIcon icon;
    icon.addPixmap(SideGlyph(side, true), QIcon::Normal);
    icon.addPixmap(SideGlyph(side, false), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setAutoRaise(false);
    return button;
}

}  // namespace

TFormSideEdit::TFormSideEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSideEdit"));
    setWindowTitle(QStringLiteral("Edit Selection from Side"));
    setFixedSize(264, 179);
    setProperty("HelpContext", kPlSideEditHelpContext);

    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(184, 8, 73, 25);
    BtnCancel->setAutoDefault(false);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 4, 173, 169);
    BtnTop = MakeSideButton(GroupBox1, "BtnTop", 0, 64, 16);
    BtnLeft = MakeSideButton(GroupBox1, "BtnLeft", 1, 16, 64);
    BtnBottom = MakeSideButton(GroupBox1, "BtnBottom", 2, 64, 112);
    BtnRight = MakeSideButton(GroupBox1, "BtnRight", 3, 112, 64);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setGeometry(184, 40, 75, 25);
    BtnHelp->setAutoDefault(false);

    for (QToolButton* button : {BtnTop, BtnLeft, BtnBottom, BtnRight})
        connect(button, &QToolButton::clicked, this, [this, button] { BtnTopClick(button); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(kPlSideEditCancel); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    // Esc and the close box reject.
    connect(this, &QDialog::rejected, this, [this] { setResult(kPlSideEditCancel); });
}

void TFormSideEdit::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlLocForm form(*this);
    CPlLocButton cancel(*BtnCancel);
    CPlLocButton help(*BtnHelp);
    texts.LocalizeFormCaption(texts.MessagesSection, 103, form);
    texts.LocalizeButton(texts.MessagesSection, 2, cancel);
    texts.LocalizeButton(texts.MessagesSection, 4, help);
}

int TFormSideEdit::ShowModal()
{
    const int result = exec();
    return result == kPlSideEditOk ? kPlSideEditOk : kPlSideEditCancel;
}

void TFormSideEdit::FormShow()
{
    QToolButton* const buttons[4] = {BtnTop, BtnLeft, BtnBottom, BtnRight};
    for (int side = 0; side < 4; ++side)
        buttons[side]->setEnabled(side != CurrentSide);
}

void TFormSideEdit::BtnTopClick(QToolButton* button)
{
    ChosenSide = button->property("Tag").toInt();
    done(kPlSideEditOk);
}

void TFormSideEdit::BtnHelpClick()
{
    if (HelpRequested)
        HelpRequested(kPlSideEditHelpContext);
}

void TFormSideEdit::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    FitToTexts(this);
}
