#include "document/floor_plan_def.h"

#include "drawing/font.h"
#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

CPlStringW CPlFloorPlanDef::CFloorPlanItem::ToText(CPlIniWriter&) const
{
    // A "|" or "%" of the name is escaped: the name reads back as typed.
    CPlStringW text = EscapeBarField(Name);
    text += u"|0x";
    text += CPlStringW::FormatHex(FloorAppear.color, 6);
    text += u"|0x";
    text += CPlStringW::FormatHex(WallsAppear.color, 6);
    for (double number : {P1.x, P1.y, P2.x, P2.y}) {
        text += u'|';
        text += FormatDoubleW(number);
    }
    text += u'|';
    text += CPlStringW(static_cast<unsigned>(Attribute));
    text += u"||";
    return text;
}

bool CPlFloorPlanDef::CFloorPlanItem::FromText(const CPlStringW& text, CPlIniFileReader& reader)
{
    CPlStringTokenizer tokens(text, u'|');
    for (int index = 0; tokens.HasMoreTokens() && index < 9; ++index) {
        CPlStringW token = tokens.NextToken();
        switch (index) {
        case 0: Name = UnescapeBarField(token); break;
        case 1:
            FloorAppear.color =
                static_cast<uint32_t>(CPlIniFileReader::ValueToInt(token, static_cast<int>(FloorAppear.color)));
            break;
        case 2:
            WallsAppear.color =
                static_cast<uint32_t>(CPlIniFileReader::ValueToInt(token, static_cast<int>(WallsAppear.color)));
            break;
        case 3: P1.x = ScanPlanNumber(token, 0.0); break;
        case 4: P1.y = ScanPlanNumber(token, 0.0); break;
        case 5: P2.x = ScanPlanNumber(token, 0.0); break;
        case 6: P2.y = ScanPlanNumber(token, 0.0); break;
        case 7: Attribute = token.ToInt(0); break;
        default:
            // Older files carried the floor texture here.
            if (!token.IsEmpty())
                FloorAppear.texture = reader.MapFileName(token, EPlFileKind::Picture);
            break;
        }
    }
    return P1.x != 0.0 || P1.y != 0.0 || P2.x != 0.0 || P2.y != 0.0;
}

void CPlFloorPlanDef::Save(CPlIniWriter& writer, const CPlStringA& sectionName)
{
    writer.WriteSection(sectionName);
    for (size_t i = 0; i < Items.size(); ++i) {
        CFloorPlanItem& item = Items[i];
        int number = static_cast<int>(i) + 1;
        CPlStringA key;
        key.Format("Room%d", number);
        writer.WriteString(key.CStr(), item.ToText(writer));
        key.Format("FloorAppear%d", number);
        writer.WriteString(key.CStr(), item.FloorAppear.ToText(&writer));
        key.Format("WallsAppear%d", number);
        writer.WriteString(key.CStr(), item.WallsAppear.ToText(&writer));
    }
}

void CPlFloorPlanDef::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key.Left(4) == "Room") {
        CFloorPlanItem item;
        if (item.FromText(value, reader))
            Items.push_back(item);
    } else if (key.Left(11) == "FloorAppear") {
        if (!Items.empty())
            Items.back().FloorAppear.FromText(value, &reader);
    } else if (key.Left(11) == "WallsAppear") {
        if (!Items.empty())
            Items.back().WallsAppear.FromText(value, &reader);
    }
}
