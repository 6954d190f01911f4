#include "app/wall_edits.h"

#include <QLineEdit>
#include <QRadioButton>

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
