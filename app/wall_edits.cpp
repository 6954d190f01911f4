#include "app/wall_edits.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <tuple>
#include <utility>

#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "drawing/qt_text.h"
#include "document/length_units.h"
#include "editors/wall_dialog_values.h"
#include "foundation/d_point.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "walls/wall.h"

namespace {

bool ReadPoint(const QLineEdit* x, const QLineEdit* y, CPlDPoint& point)
{
    bool okX = false;
    bool okY = false;
    point.x = ParseLength(PlText(x->text()), 0.0, &okX);
    point.y = ParseLength(PlText(y->text()), 0.0, &okY);
    return okX && okY;
}

}  // namespace

void CPlWallEdits::Show(const CPlWall& wall)
{
    const bool before = muted;
    muted = true;
    m_edits.fromX->setText(QtText(FormatLength(wall.start.x, 4, false)));
    m_edits.fromY->setText(QtText(FormatLength(wall.start.y, 4, false)));
    m_edits.toX->setText(QtText(FormatLength(wall.end.x, 4, false)));
    m_edits.toY->setText(QtText(FormatLength(wall.end.y, 4, false)));
    m_edits.thickness->setText(QtText(FormatLength(wall.thickness, 2, false)));
    m_edits.fromHeight->setText(QtText(FormatLength(wall.startHeight, 0, false)));
    m_edits.toHeight->setText(QtText(FormatLength(wall.endHeight, 0, false)));
    m_edits.alignment[wall.alignment == 0 ? 0 : wall.alignment == 1 ? 1 : 2]->setChecked(true);
    muted = before;
}

SPlWallDialogTexts CPlWallEdits::Texts() const
{
    SPlWallDialogTexts texts;
    texts.fromX = PlText(m_edits.fromX->text());
    texts.fromY = PlText(m_edits.fromY->text());
    texts.toX = PlText(m_edits.toX->text());
    texts.toY = PlText(m_edits.toY->text());
    texts.thickness = PlText(m_edits.thickness->text());
    texts.fromHeight = PlText(m_edits.fromHeight->text());
    texts.toHeight = PlText(m_edits.toHeight->text());
    texts.alignment = m_edits.alignment[1]->isChecked() ? 1 : m_edits.alignment[2]->isChecked() ? 2 : 0;
    return texts;
}

bool CPlWallEdits::ReadFrom(CPlDPoint& point) const
{
    return ReadPoint(m_edits.fromX, m_edits.fromY, point);
}

bool CPlWallEdits::ReadTo(CPlDPoint& point) const
{
    return ReadPoint(m_edits.toX, m_edits.toY, point);
}

void CPlWallEdits::PointsChanged()
{
    if (muted)
        return;
    CPlDPoint from;
    CPlDPoint to;
    if (!ReadFrom(from) || !ReadTo(to))
        return;
    double length = 0.0;
    double rotation = 0.0;
    WallLengthAndRotation(from, to, length, rotation);
    muted = true;
    m_edits.length->setText(QtText(FormatLength(length, 0, false)));
    m_edits.rotation->setText(QtText(FormatDoubleW(rotation)));
    muted = false;
}

void CPlWallEdits::PolarChanged()
{
    if (muted)
        return;
    CPlDPoint from;
    if (!ReadFrom(from))
        return;
    bool okLength = false;
    const double length = ParseLength(PlText(m_edits.length->text()), 0.0, &okLength);
    if (!okLength)
        return;
    const double rotation = StrToDoubleDef(PlText(m_edits.rotation->text()), 0.0);
    CPlDPoint to = WallEndFromLength(from, length, rotation);
    m_units.RoundPoint(to.x, to.y, kPlRoundPosition);
    muted = true;
    m_edits.toX->setText(QtText(FormatLength(to.x, 4, false)));
    m_edits.toY->setText(QtText(FormatLength(to.y, 4, false)));
    muted = false;
}

CPlStringW WallHeightLabel(const CPlLocalize& texts, int section, int endItem)
{
    CPlStringW height = texts.GetText(section, 13, u"Height:");
    if (!height.empty() && height[height.size() - 1] == u':')
        height = height.Left(height.Length() - 1);
    return height + u" (" + texts.GetText(section, endItem, endItem == 3 ? u"From" : u"To") + u"):";
}

void ShowMissingWallValues(QWidget* owner)
{
    const CPlLocalize& localize = *CPlLocalize::GetInstance();
    CurrentAppHelper()->ShowMessageBox(
        localize.GetMessageText(36, u"You must enter both wall coordinates and its thickness."),
        localize.GetMessageText(34, u"Error"), kPlMsgIconError | kPlMsgOk, owner);
}

void LocalizeWallDialogButtons(const CPlLocalize& texts, QPushButton* ok, QPushButton* cancel, QPushButton* help,
                               QAbstractButton* calc)
{
    const int messages = texts.FindSection("Messages");
    SetLocalText(texts, messages, 1, ok);
    SetLocalText(texts, messages, 2, cancel);
    SetLocalText(texts, messages, 4, help);
    if (calc != nullptr)
        calc->setToolTip(QtText(texts.GetMessageText(60, u"Calculator") + u" (C)"));
}

QHBoxLayout* MakeOkCancelRow(QWidget* dialog, QAbstractButton* calc, QPushButton*& ok, QPushButton*& cancel)
{
    QPushButton* help = nullptr;
    QHBoxLayout* row = MakeDialogButtonRow(dialog, calc, ok, cancel, help);
    row->removeWidget(help);
    delete help;
    return row;
}

SPlWallEditsGroup MakeWallEditsGroup(const CPlWallEdits::SEdits& edits, QWidget* dial, QRadioButton* (&alignment)[3])
{
    SPlWallEditsGroup group;
    group.box = new QGroupBox(QStringLiteral("Selected Wall"));
    QGridLayout* grid = group.grid = new QGridLayout(group.box);
    auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
    for (QLabel*& unit : group.units)
        unit = label("cm");
    int row = 0;
    grid->addWidget(label("x:"), row, 1);
    grid->addWidget(label("y:"), row, 2);
    ++row;
    for (const auto& [text, caption, x, y] : {std::tuple{"From", &group.from, edits.fromX, edits.fromY},
                                              std::tuple{"To", &group.to, edits.toX, edits.toY}}) {
        grid->addWidget(*caption = label(text), row, 0);
        grid->addWidget(x, row, 1);
        grid->addWidget(y, row, 2);
        ++row;
    }
    grid->addWidget(group.length = label("Length:"), row, 0);
    grid->addWidget(edits.length, row, 1);
    grid->addWidget(group.units[0], row, 2);
    ++row;
    grid->addWidget(group.rotation = label("Rotation:"), row, 0);
    grid->addWidget(edits.rotation, row, 1);
    auto* degrees = new QHBoxLayout;
    degrees->addWidget(new QLabel(QStringLiteral("\u00B0")));
    degrees->addWidget(dial);
    degrees->addStretch(1);
    grid->addLayout(degrees, row, 2);
    ++row;
    grid->addWidget(group.align = label("Alignment:"), row, 0);
    auto* radios = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        alignment[i] = new QRadioButton(QString::number(i + 1));
        radios->addWidget(alignment[i]);
    }
    alignment[0]->setChecked(true);
    grid->addLayout(radios, row, 1, 1, 2);
    ++row;
    // Beside the start height's unit, pointing down to the end height it fills.
    group.sameHeight = new QToolButton;
    group.sameHeight->setObjectName(QStringLiteral("BtnSameHeight"));
    group.sameHeight->setArrowType(Qt::DownArrow);
    group.sameHeight->setFocusPolicy(Qt::NoFocus);
    const struct {
        const char* text;
        QLabel** caption;
        QLineEdit* edit;
        QLabel* unit;
        QToolButton* button;
    } sized[] = {{"Thickness:", &group.thickness, edits.thickness, group.units[1], nullptr},
                 {"Height (From):", &group.fromHeight, edits.fromHeight, group.units[2], group.sameHeight},
                 {"Height (To):", &group.toHeight, edits.toHeight, group.units[3], nullptr}};
    for (const auto& item : sized) {
        grid->addWidget(*item.caption = label(item.text), row, 0);
        grid->addWidget(item.edit, row, 1);
        auto* unit = new QHBoxLayout;
        unit->addWidget(item.unit);
        if (item.button != nullptr)
            unit->addWidget(item.button);
        unit->addStretch(1);
        grid->addLayout(unit, row, 2);
        ++row;
    }
    group.nextRow = row;
    return group;
}

void LocalizeWallEditsGroup(const CPlLocalize& texts, const SPlWallEditsGroup& group)
{
    const int walls = texts.FindSection("EditWallsDlg");
    const std::pair<int, QWidget*> rows[] = {{3, group.from},      {4, group.to},  {5, group.align},
                                             {6, group.thickness}, {8, group.box}, {16, group.length}};
    for (const auto& [item, control] : rows)
        SetLocalText(texts, walls, item, control);
    group.fromHeight->setText(QtText(WallHeightLabel(texts, walls, 3)));
    group.toHeight->setText(QtText(WallHeightLabel(texts, walls, 4)));
    SetLocalText(texts, texts.FindSection("ObjectPropertiesDlg"), 8, group.rotation);
}
