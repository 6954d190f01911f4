#include "document/viewpoints.h"

#include <cmath>

#include "document/length_units.h"
#include "drawing/font.h"
#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

CPlViewpoint::CPlViewpoint(CPlDPoint position, double heading, double height, bool automaticHeight, bool walk,
                           int32_t floor, const CPlStringW& caption)
    : Position(position), Heading(heading), AutomaticHeight(automaticHeight), NavigationType(walk ? 1 : 0),
      Height(height), Floor(floor), Caption(caption)
{
}

CPlViewpoint CPlViewpoint::FromName(const CPlStringW& caption)
{
    CPlViewpoint viewpoint;
    viewpoint.Caption = caption;
    return viewpoint;
}

void CPlViewpointSet::Save(CPlIniWriter& writer, const CPlStringA& sectionName) const
{
    writer.WriteSection(sectionName);
    for (size_t i = 0; i < Viewpoints.size(); ++i) {
        const CPlViewpoint& vp = Viewpoints[i];
        CPlStringW text = EscapeBarField(vp.Caption);
        for (double number : {vp.Position.x, vp.Position.y, vp.Height, vp.Heading}) {
            text += u'|';
            text += FormatDoubleW(number);
        }
        text += u'|';
        text += CPlStringW(static_cast<int>(vp.NavigationType));
        text += u'|';
        text += CPlStringW(static_cast<int>(vp.Floor));
        text += vp.AutomaticHeight ? u"|1|" : u"|0|";
        text += FormatDoubleW(vp.Pitch);
        CPlStringA key;
        key.Format("VP%d", static_cast<int>(i));
        writer.WriteString(key.CStr(), text);
    }
    writer.WriteInt("IncludeStd", IncludeStandardViews ? 1 : 0);
    writer.WriteInt("AllFloors", AllFloors ? 1 : 0);
}

void CPlViewpointSet::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key.Left(2) == "VP") {
        CPlViewpoint vp;
        CPlStringTokenizer tokens(value, u'|');
        for (int index = 0; tokens.HasMoreTokens() && index < 9; ++index) {
            CPlStringW token = tokens.NextToken();
            switch (index) {
            case 0: vp.Caption = UnescapeBarField(token); break;
            case 1: vp.Position.x = ScanPlanNumber(token, 0.0); break;
            case 2: vp.Position.y = ScanPlanNumber(token, 0.0); break;
            case 3: vp.Height = ScanPlanNumber(token, 0.0); break;
            case 4: vp.Heading = ScanPlanNumber(token, 0.0); break;
            case 5: vp.NavigationType = token.ToInt(1); break;
            case 6: vp.Floor = token.ToInt(0); break;
            case 7: vp.AutomaticHeight = token == u"1"; break;
            default: vp.Pitch = ScanPlanNumber(token, 0.0); break;
            }
        }
        Viewpoints.push_back(vp);
    } else if (key == "IncludeStd") {
        IncludeStandardViews = CPlIniFileReader::ValueToInt(value, IncludeStandardViews ? 1 : 0) > 0;
    } else if (key == "AllFloors") {
        AllFloors = CPlIniFileReader::ValueToInt(value, AllFloors ? 1 : 0) > 0;
    }
}

void CPlViewpointSet::Translate(double dx, double dy, double dz, const CPlProjectUnits* units)
{
    for (CPlViewpoint& vp : Viewpoints) {
        vp.Position.x += dx;
        vp.Position.y += dy;
        vp.Height += dz;
        if (units)
            units->RoundDPoint(vp.Position, 4);
        RoundToCentInPlace(vp.Height);
    }
}

void CPlViewpointSet::Scale(double sx, double sy, double sz, const CPlProjectUnits* units)
{
    for (CPlViewpoint& vp : Viewpoints) {
        vp.Position.x *= sx;
        vp.Position.y *= sy;
        vp.Height *= sz;
        if (units)
            units->RoundDPoint(vp.Position, 4);
        RoundToCentInPlace(vp.Height);
    }
}

void CPlViewpointSet::Rotate(int degrees, const CPlProjectUnits* units)
{
    for (CPlViewpoint& vp : Viewpoints) {
        DPointRotate(vp.Position, degrees);
        if (units)
            units->RoundDPoint(vp.Position, 4);
        // The fraction of the heading is dropped; the remainder keeps the sum's sign.
        double whole = std::trunc(vp.Heading);
        if (std::fabs(whole) < 2147483647.0)
            vp.Heading = (static_cast<int>(whole) + degrees) % 360;
        else
            vp.Heading = std::fmod(whole + degrees, 360.0);
    }
}
