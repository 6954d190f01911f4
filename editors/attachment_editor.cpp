#include "editors/attachment_editor.h"

#include <cmath>
#include <utility>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "foundation/number_text.h"
#include "project/project.h"
#include "drawing/device_context.h"
#include "drawing/footprint.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "objects/selection_handles.h"

namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kHandleDistance = 24.0;
constexpr double kHitReach = 8.0;
constexpr double kDragThreshold = 3.0;
constexpr uint32_t kFrameColour = 0xABABAB;

std::unique_ptr<IPlAttachmentEditorMode> MakeAttachmentEditor(CPlAppCore& core)
{
    return std::make_unique<CPlAttachmentEditor>(core);
}

// Whole pixels as the pin is drawn: add a half and cut (held to the integer range).
int Whole(double value)
{
    return TruncateToInt(value + 0.5);
}

// The outline points as fractions of the pin's frame: u across, v down (over 40).
struct SPinFraction {
    int a;
    int b;
    int c;
};
constexpr SPinFraction kPinFractions[10] = {
    {0, 1, 16}, {1, 2, 0},  {1, 1, 16}, {5, 8, 13}, {7, 8, 32},
    {3, 4, 40}, {1, 2, 40}, {1, 4, 40}, {1, 8, 32}, {3, 8, 13},
};

}  // namespace

void InstallAttachmentEditor()
{
    RegisterAttachmentEditorMaker(&MakeAttachmentEditor);
}

void AttachmentPinOutline(const CPlDPoint& screen, double angle, SPlWindowPoint (&points)[10])
{
    static constexpr double kFrame[4][2] = {{-8, -32}, {8, -32}, {8, 8}, {-8, 8}};
    const double a = angle * kDegree;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    SPlWindowPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        const double x = kFrame[i][0];
        const double y = kFrame[i][1];
        corners[i] = {Whole(x * cosA - y * sinA + screen.x), Whole(x * sinA + y * cosA + screen.y)};
    }
    for (int i = 0; i < 10; ++i)
        MapQuadPoint(points[i], corners, kPinFractions[i].a, kPinFractions[i].b, kPinFractions[i].c, 40);
}

void DrawAttachmentPin(CPlDC& dc, const CPlDPoint& screen, double angle)
{
    SPlWindowPoint p[10];
    AttachmentPinOutline(screen, angle, p);
    dc.BeginPath();
    dc.MoveTo(p[9].x, p[9].y);
    for (int i = 0; i <= 3; ++i)
        dc.LineTo(p[i].x, p[i].y);
    dc.PolyBezierTo(&p[4], 6);
    dc.EndPath();
    dc.StrokeAndFillPath();
}

void DrawAttachmentThumbnail(CPlDC& dc, CPlPicBuf& picture, int width, int height)
{
    dc.Rectangle(-1, -1, -1, -1);
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return;
    int a = width - 6;
    int b = height - 6;
    const double aspect = static_cast<double>(picture.Width()) / picture.Height();
    int x0 = 0;
    int y0 = 0;
    if (static_cast<double>(a) / b > aspect) {
        a = static_cast<int>(b * aspect + 0.5);
        x0 = (width - 6 - a) / 2;
    } else {
        b = static_cast<int>(a / aspect + 0.5);
        y0 = (height - 6 - b) / 2;
    }
    x0 += 2;
    y0 += 2;
    dc.PushBrush(0, 0xFFFFFF, 0, 255);
    dc.PushPen(0, 0, kFrameColour, 255);
    dc.Rectangle(x0 - 2, y0 - 2, x0 + a + 2, y0 + b + 2);
    dc.PopPen();
    // A soft shadow on the right and at the bottom.
    dc.PushPen(0, 0, kFrameColour, 40);
    dc.Line(x0 - 1, y0 + b + 2, x0 + a + 2, y0 + b + 2);
    dc.Line(x0 + a + 2, y0 - 1, x0 + a + 2, y0 + b + 1);
    dc.PopPen();
    dc.PushPen(0, 0, kFrameColour, 16);
    dc.Line(x0, y0 + b + 3, x0 + a + 2, y0 + b + 3);
    dc.Line(x0 + a + 3, y0, x0 + a + 3, y0 + b + 2);
    dc.PopPen();
    dc.PopBrush();
    dc.DrawPicture(x0, y0, a, b, 0.0, &picture, true);
}

CPlAttachmentEditor::CPlAttachmentEditor(CPlAppCore& core) : IPlAttachmentEditorMode(core)
{
    m_passThrough = false;
}

CPlAttachmentEditor::~CPlAttachmentEditor() = default;

CPlAttachments& CPlAttachmentEditor::Items() const
{
    return m_core.m_project.Attachments;
}

bool CPlAttachmentEditor::OnCurrentFloor(const CPlAttachments::CPlAttachItem& item) const
{
    return static_cast<int>(item.Floor) == m_core.m_project.CurrentFloor;
}

bool CPlAttachmentEditor::Start()
{
    if (BeginEditing())
        return true;
    m_dragKind = kPlAttachDragNone;
    m_current = -1;
    m_dragging = false;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_placeholder = CPlStringW(u"<") + texts.GetText(texts.PartsListDlgSection, 2, u"Caption") + u">";
    m_thumbnail = std::make_unique<CPlBitmap>(kPlAttachThumbWidth, kPlAttachThumbHeight);
    m_saved = Items();
    RefreshList();
    return true;
}

bool CPlAttachmentEditor::EndEditing(bool discard)
{
    if (IPlSpecialEditor::EndEditing(discard))
        return true;
    ClearList();
    m_thumbnail.reset();
    if (discard)
        Items() = m_saved;
    m_saved.Clear();
    m_dragKind = kPlAttachDragNone;
    m_current = -1;
    m_dragging = false;
    return true;
}

CPlStringW CPlAttachmentEditor::GetName()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    return texts.GetText(texts.MainMenuSection, 94, u"Attachments");
}

bool CPlAttachmentEditor::ExecuteCommand(int command)
{
    if (command != kPlCmdRemoveAttachment)
        return false;
    RemoveSelected();
    return true;
}

bool CPlAttachmentEditor::IsCommandAllowed(int command)
{
    switch (command) {
    case kPlCmdAcceptChangesAndClose:
    case kPlCmdDiscardChangesAndClose:
    case kPlCmdBestFit:
    case kPlCmdZoomIn:
    case kPlCmdZoomOut:
    case kPlCmdAddAttachment:
    case kPlCmdRemoveAttachment: return true;
    default: return false;
    }
}

// ---- Pins

int CPlAttachmentEditor::HitTest(double x, double y, int& kind) const
{
    kind = kPlAttachDragNone;
    const auto& items = Items().Items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const CPlAttachments::CPlAttachItem& item = items[i];
        if (!OnCurrentFloor(item) || (item.Position.x == 0.0 && item.Position.y == 0.0))
            continue;
        const CPlDPoint s = DPointScale(item.Position, m_core.m_zoom);
        if (std::fabs(s.x - x) <= kHitReach && std::fabs(s.y - y) <= kHitReach) {
            kind = kPlAttachDragAnchor;
            return i;
        }
        const double a = item.Angle * kDegree;
        if (std::fabs(s.x + kHandleDistance * std::sin(a) - x) <= kHitReach
            && std::fabs(s.y - kHandleDistance * std::cos(a) - y) <= kHitReach) {
            kind = kPlAttachDragTurn;
            return i;
        }
    }
    return -1;
}

bool CPlAttachmentEditor::OnMouseDown(int button, int, double x, double y)
{
    if (button != kPlButtonLeft)
        return true;
    const CPlDPoint p(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
    int kind = kPlAttachDragNone;
    m_current = HitTest(p.x, p.y, kind);
    m_dragKind = kind;
    if (m_current >= 0)
        SelectListEntry(m_current);
    m_dragging = false;
    m_pressPoint = p;
    return true;
}

bool CPlAttachmentEditor::OnMouseMove(int shift, double x, double y)
{
    if (m_dragKind != kPlAttachDragAnchor && m_dragKind != kPlAttachDragTurn)
        return true;
    const CPlDPoint p(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!helper->IsMouseButtonDown(kPlMouseButtonLeft)) {
        OnMouseUp(kPlButtonLeft, shift, x, y);
        return true;
    }
    auto& items = Items().Items;
    if (m_current < 0 || m_current >= static_cast<int>(items.size()))
        return true;
    if (!m_dragging) {
        if (DPointDistance(m_pressPoint, p) < kDragThreshold)
            return true;
        m_dragging = true;
    }
    CPlAttachments::CPlAttachItem& item = items[m_current];
    if (m_dragKind == kPlAttachDragAnchor) {
        item.Position = CPlDPoint(p.x / m_core.m_zoom, p.y / m_core.m_zoom);
    } else {
        const CPlDPoint s = DPointScale(item.Position, m_core.m_zoom);
        const double dx = p.x - s.x;
        const double dy = p.y - s.y;
        int m = 0;
        if (dx * dx + dy * dy > 0.0) {
            const double c = -dy / std::sqrt(dx * dx + dy * dy);
            const double r = c < -1.0 ? M_PI : (c > 1.0 ? 0.0 : std::acos(c));
            m = static_cast<int>(r * 180.0 / M_PI);
            if (dx < 0.0)
                m = -m;
        }
        m += 360;
        if ((shift & kPlShiftBit) != 0)
            m = ((m + 22) / 45) * 45;
        item.Angle = m % 360;
    }
    helper->RedrawPlan();
    return true;
}

bool CPlAttachmentEditor::OnMouseUp(int, int, double, double)
{
    m_dragKind = kPlAttachDragNone;
    m_current = -1;
    if (m_dragging) {
        m_modified = true;
        m_dragging = false;
    }
    return true;
}

int CPlAttachmentEditor::GetCursorKind(int, double x, double y)
{
    if (m_dragKind == kPlAttachDragAnchor && m_dragging)
        return 4;
    int kind = kPlAttachDragNone;
    HitTest(x - m_core.m_originPx[0], y - m_core.m_originPx[1], kind);
    if (kind == kPlAttachDragAnchor)
        return 4;
    if (kind == kPlAttachDragTurn)
        return 13;
    return 2;
}

bool CPlAttachmentEditor::OnCommandKey(int key, int shift)
{
    if (m_core.m_mouseMode != kPlMouseModeNormal)
        return true;
    if (key == kPlKeyEsc) {
        if (ConfirmDiscard())
            m_core.SetAttachmentEditorMode(false, true);
    } else if (key == kPlKeyEnter && (shift & kPlCtrlBit) != 0) {
        m_core.SetAttachmentEditorMode(false, false);
    }
    return true;
}

void CPlAttachmentEditor::PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY)
{
    const int selected = GetSelectedIndex();
    const auto& items = Items().Items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const CPlAttachments::CPlAttachItem& item = items[i];
        if (!OnCurrentFloor(item) || (item.Position.x == 0.0 && item.Position.y == 0.0))
            continue;
        const CPlDPoint s(item.Position.x * zoom + originX, item.Position.y * zoom + originY);
        if (i == selected)
            dc.PushPen(0, 1, 0x000000, 255);
        else
            dc.PushPen(5, 0, 0x000000, 255);
        dc.PushBrush(0, kPlAttachPinColour, 0, 255);
        DrawAttachmentPin(dc, s, item.Angle);
        dc.PopPen();
        dc.PopBrush();
        if (i == selected)
            DrawSelSymbol(dc, Whole(s.x), Whole(s.y), 0xFFFFFF, 0);
    }
}

// ---- The list

void CPlAttachmentEditor::AddFile(const CPlStringW& path)
{
    CPlProject& project = m_core.m_project;
    // The picture is tried before anything is copied: a file that does not load stays out.
    CPlPicBuf* probe = LoadPicture(path.c_str(), true, true);
    if (probe == nullptr) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(texts.GetMessageText(28, u"Cannot open file") + u"\n" + path,
                                           texts.GetMessageText(34, u"Error"), kPlMsgIconError | kPlMsgOk, nullptr);
        return;
    }
    probe->Release();
    CPlAttachments::CPlAttachItem item;
    item.Floor = static_cast<uint32_t>(project.CurrentFloor);
    item.File = project.ImportFileToTemp(path);
    if (AddListEntry(item, item.Caption, static_cast<int>(Items().Items.size())))
        Items().Items.push_back(item);
    m_modified = true;
}

bool CPlAttachmentEditor::AddListEntry(const CPlAttachments::CPlAttachItem& item, const CPlStringW& caption, int index)
{
    CPlPicBuf* picture = LoadPicture(item.File.c_str(), true, true);
    if (picture == nullptr)
        return false;
    if (m_panel != nullptr) {
        if (!m_thumbnail)
            m_thumbnail = std::make_unique<CPlBitmap>(kPlAttachThumbWidth, kPlAttachThumbHeight);
        {
            std::unique_ptr<CPlDeviceContext> memory(CPlDeviceContext::CreateMemory());
            CPlBitmap* previous = memory->SelectBitmap(m_thumbnail.get());
            std::unique_ptr<CPlDC> dc(CPlDC::Create(memory.get(), true, false));
            DrawAttachmentThumbnail(*dc, *picture, kPlAttachThumbWidth, kPlAttachThumbHeight);
            dc.reset();
            memory->SelectBitmap(previous);
        }
        m_panel->AddEntry(caption.IsEmpty() ? m_placeholder : caption, index, *m_thumbnail);
    }
    picture->Release();
    return true;
}

void CPlAttachmentEditor::RefreshList()
{
    ClearList();
    const auto& items = Items().Items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        AddListEntry(items[i], items[i].Caption, i);
    UpdateRemoveButton();
}

void CPlAttachmentEditor::ClearList()
{
    if (m_panel != nullptr)
        m_panel->ClearEntries();
}

int CPlAttachmentEditor::GetSelectedIndex() const
{
    return m_panel != nullptr ? m_panel->SelectedEntryData() : -1;
}

void CPlAttachmentEditor::SelectListEntry(int index)
{
    if (m_panel != nullptr)
        m_panel->SelectEntryWithData(index);
}

void CPlAttachmentEditor::UpdateRemoveButton()
{
    if (m_panel != nullptr)
        m_panel->SetRemoveEnabled(GetSelectedIndex() != -1);
}

void CPlAttachmentEditor::OnListSelectionChanged()
{
    CurrentAppHelper()->RedrawPlan();
    UpdateRemoveButton();
}

void CPlAttachmentEditor::RemoveSelected()
{
    const int i = GetSelectedIndex();
    auto& items = Items().Items;
    if (i < 0 || i >= static_cast<int>(items.size()))
        return;
    items.erase(items.begin() + i);
    RefreshList();
    CurrentAppHelper()->RedrawPlan();
    m_modified = true;
}

void CPlAttachmentEditor::PlaceSelectedAt(double x, double y)
{
    const int i = GetSelectedIndex();
    auto& items = Items().Items;
    if (i < 0 || i >= static_cast<int>(items.size()))
        return;
    m_dragKind = kPlAttachDragAnchor;
    m_current = i;
    items[i].Floor = static_cast<uint32_t>(m_core.m_project.CurrentFloor);
    items[i].Position =
        CPlDPoint((x - m_core.m_originPx[0]) / m_core.m_zoom, (y - m_core.m_originPx[1]) / m_core.m_zoom);
    // Every change of the list counts, so that accepting marks the project modified.
    m_modified = true;
    CurrentAppHelper()->RedrawPlan();
}

void CPlAttachmentEditor::SetCaption(int index, CPlStringW& text)
{
    auto& items = Items().Items;
    if (text.IsEmpty())
        text = m_placeholder;
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    CPlStringW caption = text.Equals(m_placeholder) ? CPlStringW() : text;
    if (!caption.Equals(items[index].Caption)) {
        items[index].Caption = caption;
        m_modified = true;
    }
}

void CPlAttachmentEditor::MoveItem(int from, int to, bool after)
{
    auto& items = Items().Items;
    const int count = static_cast<int>(items.size());
    if (to == -1)
        to = count - 1;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    int step;
    if (from > to) {
        step = -1;
        if (after)
            ++to;
    } else {
        step = 1;
        if (!after)
            --to;
    }
    if ((step == 1 && from >= to) || (step == -1 && from <= to))
        return;
    CPlAttachments::CPlAttachItem kept = std::move(items[from]);
    for (int i = from; i != to; i += step)
        items[i] = std::move(items[i + step]);
    items[to] = std::move(kept);
    RefreshList();
    m_modified = true;
}
