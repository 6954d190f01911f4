#include "app/status_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"

namespace {

CPlStringW GeneralNumber(double value)
{
    CPlStringW text;
    text.SetDouble(value, -1);
    return text;
}

CPlStringW Unsigned(unsigned value)
{
    CPlStringW text;
    text.Format(u"%u", value);
    return text;
}

CPlStringW UnitKeyword(const CPlProject& project)
{
    return CPlStringW(project.UnitName);
}

const char16_t* AxisName(int axis)
{
    switch (std::abs(axis)) {
    case 1: return u"x";
    case 2: return u"y";
    case 3: return u"z";
    default: return u"";
    }
}

CPlStringW HandleDragText(CPlAppCore& core, const SPlHandleDrag& drag)
{
    const CPlFloor& floor = core.CurrentFloor();
    const int index = drag.objectIndex;
    if (index < 0 || index >= static_cast<int>(floor.Parts.size()))
        return CPlStringW();
    const CPlPart& part = floor.Parts[index];
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("ObjectPropertiesDlg");
    if (drag.handleSymbol == kPlRotationHandleSymbol) {
        return texts.GetText(section, 8, u"Rotation:") + u" " + GeneralNumber(part.Rotation) + u"deg -- "
            + texts.GetMessageText(94, u"Use Shift to rotate the object in 45deg multiples.");
    }
    const CPlStringW unit = UnitKeyword(core.m_project);
    return texts.GetText(section, 17, u"Size") + u": " + FormatLength(part.Width, 3, false) + unit + u" x "
        + FormatLength(part.Height, 3, false) + unit;
}

CPlStringW ProjectSummaryText(CPlAppCore& core)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlProject& project = core.m_project;
    const CPlStringW unit = UnitKeyword(project);
    CPlStringW summary = texts.GetMessageText(17, u"Project") + u": " + FormatLength(project.Width, 1, false) + unit
        + u" x " + FormatLength(project.Height, 1, false) + unit;
    if (project.GetFloorCount() > 1) {
        summary += u", " + texts.GetMessageText(115, u"Floor") + u": "
            + Unsigned(static_cast<unsigned>(project.CurrentFloor + 1)) + u"/"
            + Unsigned(static_cast<unsigned>(project.GetFloorCount()));
    }
    const int layers = core.CurrentFloor().ViewLayers.GetCount();
    if (layers >= 2)
        summary += u", " + Unsigned(static_cast<unsigned>(layers)) + u" " + texts.GetMessageText(58, u"layers");
    const double baseZoom = project.BaseZoom > 0.0 ? project.BaseZoom : 1.0;
    const int percent = static_cast<int>(core.m_zoom / baseZoom * 100.0 + 0.5);
    CPlStringW zoom = texts.GetMessageText(20, u"Zoom") + u": ";
    zoom += CPlStringW().Format(u"%d", percent) + u"%";
    return summary + u" -- " + zoom + u" -- " + texts.GetMessageText(132, u"Use Ctrl + mouse wheel to zoom.");
}

}  // namespace

SPlHandleDrag CurrentHandleDrag(CPlAppCore& core)
{
    SPlHandleDrag drag;
    CPlPartSelection& selection = core.m_selection;
    drag.objectIndex = selection.CurrentObjectIndex();
    const int handle = selection.CurrentIndex();
    if (handle >= 0 && handle < selection.GetHandleCount())
        drag.handleSymbol = selection.Handles()[handle].type;
    return drag;
}

CPlStringW ComposeStatusLeftText(CPlAppCore& core, const CPlStringW& statusText, const SPlHandleDrag& drag)
{
    if (!statusText.IsEmpty())
        return statusText;
    if (core.m_mouseMode == kPlMouseModeHandleDrag)
        return HandleDragText(core, drag);
    return ProjectSummaryText(core);
}

CPlStringW ComposeStatusRightText(CPlAppCore& core, double px, double py)
{
    CPlStringW right;
    if (px > 0.0 && py > 0.0 && core.m_zoom > 0.0) {
        double x = (px - core.m_originPx[0]) / core.m_zoom;
        double y = (py - core.m_originPx[1]) / core.m_zoom;
        core.ToDisplayCoords(x, y);
        if (core.m_project.SubUnitMoves) {
            core.m_project.RoundPoint(x, y, 4);
        } else {
            x = std::floor(x);
            y = std::floor(y);
        }
        right = u"(" + CPlStringW(AxisName(core.m_axisX)) + u":" + GeneralNumber(x) + u" "
            + CPlStringW(AxisName(core.m_axisY)) + u":" + GeneralNumber(y) + UnitKeyword(core.m_project) + u")";
    }
    if (core.m_project.UserCoord)
        right += u" L";
    return right;
}

CPlStatusPanel::CPlStatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
}

QSize CPlStatusPanel::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 2);
}

void CPlStatusPanel::paintEvent(QPaintEvent*)
{
    CPlStringW left;
    CPlStringW right;
    if (!composeTexts || !composeTexts(left, right))
        return;
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().window());
    const QString rightText = QString::fromStdU16String(right);
    int width = painter.fontMetrics().horizontalAdvance(rightText);
    if (!windowMaximized || !windowMaximized())
        width += 12;
    const int baseline = area.top() + painter.fontMetrics().ascent();
    painter.drawText(area.left() + 3, baseline, QString::fromStdU16String(left));
    painter.drawText(area.right() - width - 6, baseline, rightText);
}
