#include "output/parts_list_rows.h"

#include "core/application_core.h"
#include "core/side_editor_mode.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "document/view_layers.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "objects/part_types.h"

namespace {

// Objects the list never shows; angles still join groups (their rows are dropped later).
bool IsUnlistedType(EPlPartType type, bool angleToo)
{
    return type == EPlPartType::Label || type == EPlPartType::Line || type == EPlPartType::MeasLine
        || type == EPlPartType::Compass || (angleToo && type == EPlPartType::Angle);
}

bool SameGroup(const CPlPart& a, const CPlPart& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.ZHeight == b.ZHeight && a.Type == b.Type
        && a.SubType == b.SubType && a.LibObjID == b.LibObjID && a.Caption.Equals(b.Caption) && a.Price == b.Price
        && a.AppearFill.color == b.AppearFill.color;
}

CPlStringW LengthCell(double value)
{
    return FormatLength(RoundToCent(value), 3, true);
}

template <typename T> int CompareNumbers(T a, T b)
{
    return a > b ? 1 : (a == b ? 0 : -1);
}

}  // namespace

SPlPartsListServices PartsListServicesOf(CPlAppCore& core)
{
    SPlPartsListServices services;
    IPlSpecialEditor* active = core.ActiveEditor();
    if (active != nullptr && active == core.m_sideEditor.get()) {
        // Listed dimensions are the plan's, read back from the side view's copy.
        const IPlSideEditorMode* side = core.m_sideEditor.get();
        services.toSideView = [side](CPlPart& part) { side->PartSideViewToPlan(part); };
    }
    services.toDisplay = [&core](double& x, double& y) { core.ToDisplayCoords(x, y); };
    services.gridCellName = [&core](double x, double y) { return core.GetGridCellName(x, y); };
    return services;
}

bool IsListedPart(const CPlPart& part, const CPlViewLayers& layers)
{
    return part.Present && !IsUnlistedType(part.Type, true) && layers.IsLayerVisible(part.Layer);
}

void BuildGroupedList(const CPlFloor& floor, std::vector<CPlPart>& rows, std::vector<CPartGroupIds>& members)
{
    rows.clear();
    members.clear();
    for (size_t i = 0; i < floor.Parts.size(); ++i) {
        const CPlPart& part = floor.Parts[i];
        if (!part.Present || IsUnlistedType(part.Type, false) || !floor.ViewLayers.IsLayerVisible(part.Layer))
            continue;
        size_t group = 0;
        while (group < rows.size() && !SameGroup(rows[group], part))
            ++group;
        if (group < rows.size()) {
            ++rows[group].AppTag;
            members[group].Ids.push_back(static_cast<int32_t>(i));
            continue;
        }
        rows.push_back(part);
        rows.back().AppTag = 1;
        members.push_back(CPartGroupIds{{static_cast<int32_t>(i)}});
    }
}

CPlStringW PartsListCaption(const CPlPart& part, int index, int count, bool grouped, bool withCount,
                            const SPlPartsListServices& services)
{
    CPlStringW caption = part.Caption;
    if (caption.IsEmpty())
        caption = services.typeName ? services.typeName(part.Type, part.LibObjID)
                                    : CPlPart::TypeDisplayName(part.Type, part.LibObjID);
    if (caption.IsEmpty()) {
        CPlStringW number;
        number.Format(count < 10 ? u" %d" : (count < 100 ? u" %02d" : u" %03d"), index + 1);
        caption = CPlLocalize::GetInstance()->GetMessageText(13, u"Object") + number;
    }
    if (withCount && grouped && part.AppTag > 1) {
        CPlStringW suffix;
        suffix.Format(u" (%d\u00D7)", part.AppTag);
        caption += suffix;
    }
    return caption;
}

CPlStringW PartsListPriceText(int64_t hundredths)
{
    CPlStringW text;
    text.SetDouble(static_cast<double>(hundredths) / 100.0, 2);
    return text;
}

SPlPartsListCells PartsListCells(const CPlPart& part, int index, int count, bool grouped,
                                 const SPlPartsListServices& services)
{
    SPlPartsListCells cells;
    cells.Text[kPlListColCaption] = PartsListCaption(part, index, count, grouped, true, services);
    cells.Text[kPlListColId] = part.CustomID;

    const bool sideView = static_cast<bool>(services.toSideView);
    const bool body = part.HasCapability(EPlCapability::In3DScene);
    double width = part.Width, height = part.Height, zHeight = part.ZHeight;
    double x = part.PosX, y = part.PosY, z = part.PosZ;
    if (sideView) {
        CPlPart copy(part);
        services.toSideView(copy);
        width = copy.Width, height = copy.Height, zHeight = copy.ZHeight;
        x = copy.PosX, y = copy.PosY, z = copy.PosZ;
    }
    CPlStringW& size = cells.Text[kPlListColSize];
    size = LengthCell(width) + u" \u00D7 " + LengthCell(height);
    if (sideView || body)
        size += CPlStringW(u" \u00D7 ") + LengthCell(zHeight);

    const bool many = grouped && part.AppTag > 1;
    if (!many) {
        if (services.toDisplay)
            services.toDisplay(x, y);
        CPlStringW& position = cells.Text[kPlListColPosition];
        position = CPlStringW(RoundToCent(x)) + u", " + CPlStringW(RoundToCent(y));
        if (body)
            position += CPlStringW(u", ") + CPlStringW(RoundToCent(z));
        if (services.gridCellName) {
            const CPlDRect bounds = part.GetBounds(1.0);
            cells.Text[kPlListColGrid] =
                services.gridCellName((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
        }
    }
    if (part.Price >= 1)
        cells.Text[kPlListColPrice] = PartsListPriceText(part.Price);
    return cells;
}

int PartViewCompare(const CPlPart& a, const CPlPart& b, const CPlStringW& textA, const CPlStringW& textB, int kind,
                    bool ascending)
{
    int result = 0;
    switch (kind) {
    case kPlListColId: result = CPlStringW::Compare(a.CustomID, b.CustomID); break;
    case kPlListColSize: result = CompareNumbers(a.Width * a.Height * a.ZHeight, b.Width * b.Height * b.ZHeight); break;
    case kPlListColPosition:
        result = CompareNumbers(a.PosX, b.PosX);
        if (result == 0)
            result = CompareNumbers(a.PosY, b.PosY);
        break;
    case kPlListColPrice: result = CompareNumbers(a.Price, b.Price); break;
    default: result = CPlStringW::Compare(textA.Lower(), textB.Lower()); break;
    }
    return ascending ? result : -result;
}

int64_t PartsListTotal(const std::vector<const CPlPart*>& rows, bool grouped)
{
    int64_t total = 0;
    for (const CPlPart* part : rows)
        total += static_cast<int64_t>(part->Price) * RowCount(*part, grouped);
    return total;
}

CPlStringW TotalPriceLabel(int64_t total)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW label = texts.GetText(texts.PartsListDlgSection, 8, u"Total price") + u": ";
    label += total > 0 ? PartsListPriceText(total) : CPlStringW(u"N/A");
    return label;
}
