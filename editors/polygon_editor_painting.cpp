// What the polygon editor paints: the other objects of the floor faded below the
// objects, and on top the outline with its handles, the lengths of the moving segments
// and the prompt for the first click; and the point handles it hit-tests.

#include <cmath>
#include <vector>

#include "core/application_core.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "project/project.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "editors/edge_length_label.h"
#include "editors/polygon_editor.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part.h"

namespace {

constexpr uint32_t kNoHatchColor = 0xEEFFFFFE;
constexpr int kPointHandleHitSize = 3;

// Pixels of plan positions, held to the integer range however far the zoom takes them.
int Trunc(double value)
{
    return TruncateToInt(value);
}

int RoundHalfAway(double value)
{
    return RoundToPixel(value);
}

}  // namespace

void CPlPolygonEditor::PaintBeforeObjects(CPlDC& dc, double zoom, int ox, int oy, const CPlIntRect& area,
                                          int paintFlags, int phase)
{
    if (phase != 2 || !CPlOptions::GetInstance()->PolyEditShowObjects)
        return;
    const int colorMode = dc.GetColorMode();
    dc.SetColorMode(kPlColorModeFaded);
    dc.PushFont(m_workingProject.CaptionFont);
    CPlFloor& restored = *m_workingProject.GetCurrentFloor();
    for (int layer = 0; layer < restored.ViewLayers.GetCount(); ++layer) {
        if (!restored.ViewLayers.IsLayerVisible(layer))
            continue;
        for (int i = 0; i < static_cast<int>(restored.Parts.size()); ++i) {
            CPlPart& part = restored.Parts[i];
            if (!part.Present || part.Layer != layer || i == m_partIndex)
                continue;
            const CPlIntRect rect = part.GetScreenRectWithSwing(m_core.m_originPx[0], m_core.m_originPx[1], zoom);
            CPlIntRect common;
            if (!IntRectIntersect(common, rect, area) || (rect.right - rect.left < 2 && rect.bottom - rect.top < 2))
                continue;
            part.Draw(dc, ox, oy, zoom, paintFlags, 0, 1.0);
        }
    }
    dc.PopFont();
    dc.SetColorMode(colorMode);
}

void CPlPolygonEditor::PaintAfterObjects(CPlDC& dc, double zoom, int ox, int oy)
{
    if (GivenStart())
        return;
    CPlFont font = m_targetProject->CaptionFont;
    font.Size = 8.0;
    dc.PushFont(font);
    const int n = m_polygon.Count();
    if ((m_state != kPlPolyStateWaiting && n >= 3) || m_state == kPlPolyStateDrawing) {
        dc.PushPen(kPlPenSolid, 1, m_lineColor, 255);
        dc.PushFillBrush(m_fillColor, m_fillStyle, 255, kNoHatchColor);
        std::vector<SPlWindowPoint> points;
        points.reserve(n);
        for (const CPlDPoint& p : m_polygon.Points)
            points.push_back({Trunc(zoom * p.x + ox + 0.5), Trunc(zoom * p.y + oy + 0.5)});
        if (m_state == kPlPolyStateDrawing) {
            if (n > 0)
                dc.Polyline(points.data(), n);
        } else {
            DrawRoundedPolygon(dc, points.data(), n, m_polygon.Flags);
            m_handles.Draw(dc, ox, oy);
        }
        dc.PopBrush();
        dc.PopPen();

        const int dragged = m_handles.CurrentObjectIndex();
        for (int j = 0; n >= 2 && j < n; ++j) {
            bool labelled = false;
            if (m_state == kPlPolyStateDrawing)
                labelled = j == n - 2;
            else if (m_state == kPlPolyStateDragging)
                labelled = (j == dragged || j == (dragged + n - 1) % n) && !m_polygon.Flags[j];
            if (labelled)
                PaintEdgeLength(dc, m_polygon, j, zoom, ox, oy);
        }
    } else {
        const CPlStringW prompt = CPlLocalize::GetInstance()->GetMessageText(127, u"Click to start drawing polygon");
        dc.TextOutAt(prompt.c_str(), static_cast<int>(prompt.size()), Trunc(ox + zoom * m_startBounds.left),
                     Trunc(oy + zoom * m_startBounds.top), 0, 0);
    }
    dc.PopFont();
}

void CPlPolygonEditor::OnViewChanged()
{
    if (GivenStart())
        return;
    if (m_state != kPlPolyStateDrawing)
        m_polygon.Flags.resize(m_polygon.Points.size(), false);
    if (m_selectedIndex >= m_polygon.Count())
        m_selectedIndex = m_polygon.Count() - 1;
    m_handles.Clear();
    const double zoom = m_core.m_zoom;
    for (int i = 0; i < m_polygon.Count(); ++i) {
        const CPlDPoint& p = m_polygon.Points[i];
        CPlSelSymbol handle({RoundHalfAway(p.x * zoom), RoundHalfAway(p.y * zoom)});
        handle.objectIndex = i;
        handle.type = kPlHandleMove;
        handle.size = kPointHandleHitSize;
        m_handles.Add(handle);
    }
}
