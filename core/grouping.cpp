#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/group_colors.h"
#include "foundation/app_helper.h"
#include "objects/part_types.h"

namespace {

// A member of the complex object in absolute plan values.
void ToAbsolute(CPlPart& member, const CPlPart& group)
{
    const double a = group.Rotation * 2.0 * std::numbers::pi / 360.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double w = group.Width;
    const double x = member.PosX;
    const double y = member.PosY;
    member.PosX = group.PosX + (x * c - y * s) * w * 0.001;
    member.PosY = group.PosY + (x * s + y * c) * w * 0.001;
    member.PosZ = member.PosZ * group.ZHeight * 0.001 + group.PosZ;
    member.Width = 0.001 * member.Width * w;
    member.Height = 0.001 * member.Height * w;
    if (group.ZHeight > 1e-7)
        member.ZHeight = group.ZHeight * member.ZHeight * 0.001;
    member.Rotation = group.Rotation + member.Rotation;
}

// An absolute object in thousandths of the group's width (and height, when it has one).
void ToGroupFrame(CPlPart& member, const CPlPart& group)
{
    member.PosX = (member.PosX - group.PosX) * 1000.0 / group.Width;
    member.PosY = (member.PosY - group.PosY) * 1000.0 / group.Width;
    member.Width = member.Width * 1000.0 / group.Width;
    member.Height = member.Height * 1000.0 / group.Width;
    if (group.ZHeight > 1e-7) {
        member.PosZ = (member.PosZ - group.PosZ) * 1000.0 / group.ZHeight;
        member.ZHeight = member.ZHeight * 1000.0 / group.ZHeight;
    }
}

void CollectColors(CPlGroupColorMerger& merger, const CPlPart& part)
{
    merger.Collect(part.HasCapability(EPlCapability::LineColor) ? part.LineColor : kPlNoColorValue,
                   part.HasCapability(EPlCapability::Fill) ? &part.AppearFill : nullptr, part.TextColor,
                   part.LineStyle);
}

}  // namespace

void CPlAppCore::GroupSelection()
{
    if (m_currentPart < 0)
        return;
    CancelCurrentTool(1);
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    std::vector<CPlPart>& parts = floor.Parts;
    auto isMember = [](const CPlPart& part) {
        return part.Present && part.Selected && part.HasCapability(EPlCapability::Groupable);
    };
    CPlDRect box;
    bool any = false;
    double zmin = 0.0;
    double zmax = 0.0;
    int number = 1;
    for (CPlPart& part : parts) {
        if (part.Present && part.Type == EPlPartType::Complex)
            number = std::max(number, part.GroupID + 1);
        if (!isMember(part))
            continue;
        const CPlDRect rect = part.GetBounds(1.0);
        if (!any) {
            box = rect;
            zmin = part.PosZ;
            zmax = part.PosZ + part.ZHeight;
        } else {
            box = DRectUnion(box, rect);
            zmin = std::min(zmin, part.PosZ);
            zmax = std::max(zmax, part.PosZ + part.ZHeight);
        }
        any = true;
    }
    if (!any)
        return;
    CPlPart group;
    group.Type = EPlPartType::Complex;
    group.GroupID = number;
    group.PosX = box.left;
    group.PosY = box.top;
    group.PosZ = zmin;
    group.Width = box.right - box.left;
    group.Height = box.bottom - box.top;
    group.ZHeight = zmax - zmin;
    m_project.RoundPoint(group.Width, group.Height, kPlRoundSize);
    m_project.RoundPoint(group.PosX, group.PosY, kPlRoundPosition);
    // The members' frame is thousandths of the width: a group without one cannot hold them.
    if (!(std::fabs(group.Width) > 0.0))
        return;

    CPlGroupColorMerger merger;
    int slot = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        CPlPart& member = parts[i];
        if (!isMember(member))
            continue;
        if (slot < 0) {
            slot = i;
            group.Layer = member.Layer;
        }
        CollectColors(merger, member);
        member.Selected = false;
        if (member.Type == EPlPartType::Complex) {
            // Complex objects nest one level only: the members join the new group.
            member.PropagateDefaultsToSubParts();
            for (CPlPart& sub : member.SubParts) {
                ToAbsolute(sub, member);
                ToGroupFrame(sub, group);
                CollectColors(merger, sub);
                group.SubParts.push_back(std::move(sub));
            }
            member.SubParts.clear();
        } else {
            CPlPart copy = member;
            ToGroupFrame(copy, group);
            copy.Selected = false;
            group.SubParts.push_back(std::move(copy));
        }
        member.Present = false;
    }
    for (CPlPart& part : parts)
        part.Selected = false;
    if (group.SubParts.empty())
        return;
    group.Present = true;
    group.InvalidateCache();
    merger.ObjectIndex = slot;
    const bool open = merger.ChooseDefaults();
    merger.Apply(group);
    parts[slot] = std::move(group);
    m_currentPart = -1;
    SelectOnly(slot, true);
    if (open)
        CurrentAppHelper()->EditGroupColors(merger);
}

void CPlAppCore::FinishGroupColors(bool accepted)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!accepted) {
        // A cancelled grouping leaves no step to redo.
        Undo();
        if (m_undoManager)
            m_undoManager->DropRedo();
        helper->UpdateUndoCommands();
    }
    helper->RedrawPlan();
}

void CPlAppCore::Ungroup()
{
    CPlFloor& floor = CurrentFloor();
    if (m_currentPart < 0 || m_currentPart >= static_cast<int>(floor.Parts.size()))
        return;
    RecordUndo(true);
    const int slot = m_currentPart;
    std::vector<CPlPart> order;
    for (int i = 0; i < slot; ++i) {
        if (floor.Parts[i].Present)
            order.push_back(std::move(floor.Parts[i]));
    }
    CPlPart& group = floor.Parts[slot];
    // Tenths and hundredths survive the conversion even in whole-unit projects.
    const bool subUnitMoves = m_project.SubUnitMoves;
    m_project.SubUnitMoves = true;
    group.PropagateDefaultsToSubParts();
    for (CPlPart& sub : group.SubParts) {
        ToAbsolute(sub, group);
        m_project.RoundPoint(sub.PosX, sub.PosY, kPlRoundPosition);
        m_project.RoundPoint(sub.Width, sub.Height, kPlRoundSize);
        m_project.RoundPoint(sub.PosZ, sub.ZHeight, kPlRoundSize);
        if (sub.Width == 0.0)
            sub.Width = 1.0;
        if (sub.Height == 0.0)
            sub.Height = 1.0;
        sub.Present = true;
        sub.Selected = false;
        sub.Layer = group.Layer;
        sub.GroupID = 0;
        sub.InvalidateCache();
        order.push_back(std::move(sub));
    }
    m_project.SubUnitMoves = subUnitMoves;
    group.SubParts.clear();
    group.Present = false;
    group.Selected = false;
    for (int i = slot + 1; i < static_cast<int>(floor.Parts.size()); ++i) {
        if (floor.Parts[i].Present)
            order.push_back(std::move(floor.Parts[i]));
    }
    floor.Parts = std::move(order);
    floor.PartCount = static_cast<int>(floor.Parts.size());
    // Nothing stays selected, so that no current object means no selection.
    for (CPlPart& part : floor.Parts)
        part.Selected = false;
    m_currentPart = -1;
    m_lastNudgedPart = -1;
    m_selection.Build(floor, m_zoom);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshPartsList();
    helper->RedrawPlan();
}
