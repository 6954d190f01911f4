#include "document/local_coords.h"

#include "document/length_units.h"
#include "drawing/font.h"
#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

void CPlLocalCoordsSet::Save(CPlIniWriter& writer, const CPlStringA& sectionName) const
{
    writer.WriteSection(sectionName);
    for (size_t i = 0; i < Origins.size(); ++i) {
        const CLocalCoord& origin = Origins[i];
        CPlStringW text = EscapeBarField(origin.Name);
        text += u'|';
        text += FormatDoubleW(origin.Position.x);
        text += u'|';
        text += FormatDoubleW(origin.Position.y);
        text += u'|';
        text += CPlStringW(static_cast<int>(origin.Reserved));
        CPlStringA key;
        key.Format("Coord%d", static_cast<int>(i));
        writer.WriteString(key.CStr(), text);
    }
    writer.WriteInt("Selected", Selected);
}

void CPlLocalCoordsSet::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key.Left(5) == "Coord") {
        CLocalCoord origin;
        CPlStringTokenizer tokens(value, u'|');
        for (int index = 0; tokens.HasMoreTokens() && index < 4; ++index) {
            CPlStringW token = tokens.NextToken();
            switch (index) {
            case 0: origin.Name = UnescapeBarField(token); break;
            case 1: origin.Position.x = ScanPlanNumber(token, 0.0); break;
            case 2: origin.Position.y = ScanPlanNumber(token, 0.0); break;
            default: origin.Reserved = token.ToInt(0); break;
            }
        }
        Origins.push_back(origin);
    } else if (key == "Selected") {
        Selected = CPlIniFileReader::ValueToInt(value, Selected);
    }
}

void CPlLocalCoordsSet::Translate(double dx, double dy, const CPlProjectUnits* units)
{
    for (CLocalCoord& origin : Origins) {
        origin.Position.x += dx;
        origin.Position.y += dy;
        if (units)
            units->RoundDPoint(origin.Position, 4);
    }
}

void CPlLocalCoordsSet::Scale(double sx, double sy, const CPlProjectUnits* units)
{
    for (CLocalCoord& origin : Origins) {
        origin.Position.x *= sx;
        origin.Position.y *= sy;
        if (units)
            units->RoundDPoint(origin.Position, 4);
    }
}

void CPlLocalCoordsSet::Rotate(int degrees, const CPlProjectUnits* units)
{
    for (CLocalCoord& origin : Origins) {
        DPointRotate(origin.Position, degrees);
        if (units)
            units->RoundDPoint(origin.Position, 4);
    }
}

const CPlLocalCoordsSet::CLocalCoord* CPlLocalCoordsSet::SelectedOrigin() const
{
    if (Selected < 0 || static_cast<size_t>(Selected) >= Origins.size())
        return nullptr;
    return &Origins[Selected];
}

void CPlLocalCoordsSet::LocalToPlan(double& x, double& y) const
{
    if (const CLocalCoord* origin = SelectedOrigin()) {
        x += origin->Position.x;
        y += origin->Position.y;
    }
}

void CPlLocalCoordsSet::PlanToLocal(double& x, double& y) const
{
    if (const CLocalCoord* origin = SelectedOrigin()) {
        x -= origin->Position.x;
        y -= origin->Position.y;
    }
}
