#include "output/list_export_text.h"

#include <cstdlib>

#include "foundation/feet_inches.h"
#include "foundation/localize.h"

namespace {

bool ReadInteger(const CPlStringA& text, int& value)
{
    if (text.IsEmpty())
        return false;
    const char* start = text.CStr();
    char* end = nullptr;
    const long read = std::strtol(start, &end, 10);
    if (end == start || *end != 0 || read < -2147483647L - 1 || read > 2147483647L)
        return false;
    value = static_cast<int>(read);
    return true;
}

// Each value followed by the separator, the last separator left out.
CPlStringW Joined(const std::vector<CPlStringW>& values, const CPlStringW& separator)
{
    CPlStringW text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += separator;
        text += values[i];
    }
    return text;
}

// A separator keeps a "~" of its own, which ends the fields of the option string, as
// "%7E", and a "%" that would otherwise read as an escape ("%7E", "%25") as "%25". Any
// other text is stored as it is, so the option strings of older versions read unchanged.
// What the escape whose digits begin at the index stands for; 0 when they are none.
char SeparatorEscapeAt(const CPlStringA& text, int at)
{
    if (at + 1 >= text.Length())
        return 0;
    const char first = text[at];
    const char second = text[at + 1];
    if (first == '7' && (second == 'E' || second == 'e'))
        return '~';
    if (first == '2' && second == '5')
        return '%';
    return 0;
}

CPlStringA EscapedSeparator(const CPlStringA& separator)
{
    CPlStringA text;
    for (int i = 0; i < separator.Length(); ++i) {
        if (separator[i] == '~')
            text += "%7E";
        else if (separator[i] == '%' && SeparatorEscapeAt(separator, i + 1) != 0)
            text += "%25";
        else
            text += separator[i];
    }
    return text;
}

CPlStringA UnescapedSeparator(const CPlStringA& field)
{
    CPlStringA separator;
    for (int i = 0; i < field.Length(); ++i) {
        const char escaped = field[i] == '%' ? SeparatorEscapeAt(field, i + 1) : 0;
        separator += escaped != 0 ? escaped : field[i];
        i += escaped != 0 ? 2 : 0;
    }
    return separator;
}

int Ticked(const bool (&boxes)[3])
{
    return static_cast<int>(boxes[0]) + static_cast<int>(boxes[1]) + static_cast<int>(boxes[2]);
}

}  // namespace

bool SPlListExportOptions::Apply(const CPlStringA& text)
{
    if (text.Length() <= 5)
        return false;
    for (int i = 0; i < 3; ++i) {
        Sizes[i] = text.CStr()[i] == '1';
        Positions[i] = text.CStr()[i + 3] == '1';
    }
    int at = text.FindChar('~');
    if (at < 0)
        return true;
    ++at;
    CPlStringA fields[4];
    int read = 0;
    while (read < 4) {
        const int end = text.FindChar('~', at);
        if (end < 0)
            break;
        fields[read++] = text.Mid(at, end - at);
        at = end + 1;
    }
    if (read > 0)
        SizeSeparator = UnescapedSeparator(fields[0]);
    if (read > 1)
        PositionSeparator = UnescapedSeparator(fields[1]);
    int flags = 0;
    if (read > 2 && ReadInteger(fields[2], flags)) {
        Headings = (flags & 1) != 0;
        Rotation = (flags & 2) != 0;
    }
    if (read > 3)
        ColumnSeparator = UnescapedSeparator(fields[3]);
    return true;
}

CPlStringA SPlListExportOptions::Build() const
{
    CPlStringA text;
    for (const bool on : Sizes)
        text += on ? "1" : "0";
    for (const bool on : Positions)
        text += on ? "1" : "0";
    char flags[16];
    std::snprintf(flags, sizeof flags, "%d", (Headings ? 1 : 0) + (Rotation ? 2 : 0));
    text += "~";
    text += EscapedSeparator(SizeSeparator);
    text += "~";
    text += EscapedSeparator(PositionSeparator);
    text += "~";
    text += flags;
    text += "~";
    text += EscapedSeparator(ColumnSeparator);
    text += "~";
    return text;
}

CPlStringW BuildListingText(const std::vector<SPlListingRow>& rows, const SPlListExportOptions& options,
                            const SPlListingLayout& layout, const SPlPartsListServices& services)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int listTexts = texts.PartsListDlgSection;
    const int exportTexts = texts.FindSection("PartListExportDlg");
    const bool grouped = layout.Grouped;
    const bool idShown = (layout.ColumnMask & (1 << kPlListColId)) != 0;
    const bool gridShown = (layout.ColumnMask & (1 << kPlListColGrid)) != 0;
    const bool priceShown = (layout.ColumnMask & (1 << kPlListColPrice)) != 0;
    const int sizeCount = Ticked(options.Sizes);
    const int positionCount = Ticked(options.Positions);
    const CPlStringW column(options.ColumnSeparator);
    const CPlStringW sizeSeparator(options.SizeSeparator);
    const CPlStringW positionSeparator(options.PositionSeparator);
    const CPlStringW unit = CPlStringW(u" [") + layout.UnitName + u"]";

    CPlStringW text;
    if (options.Headings) {
        text += texts.GetText(listTexts, 2, u"Caption");
        if (grouped)
            text += column + texts.GetText(exportTexts, 7, u"Count");
        if (idShown)
            text += column + texts.GetText(listTexts, 13, u"ID");
        if (sizeCount > 0) {
            text += column + texts.GetText(listTexts, 3, u"Size") + unit;
            if (options.SizeSeparator == options.ColumnSeparator)
                for (int i = 1; i < sizeCount; ++i)
                    text += column;
        }
        if (positionCount > 0) {
            text += column + texts.GetText(listTexts, 4, u"Position") + unit;
            if (options.PositionSeparator == options.ColumnSeparator)
                for (int i = 1; i < positionCount; ++i)
                    text += column;
        }
        if (options.Rotation)
            text += column + layout.RotationCaption;
        if (gridShown)
            text += column + texts.GetText(texts.RoomPropertiesDlgSection, 12, u"Grid");
        if (priceShown) {
            text += column + texts.GetText(listTexts, 11, u"Price");
            if (grouped)
                text += column + texts.GetText(listTexts, 8, u"Total price");
        }
        text += u"\r\n";
    }

    for (const SPlListingRow& row : rows) {
        CPlPart object(*row.Part);
        if (services.toSideView)
            services.toSideView(object);
        const int count = RowCount(*row.Part, grouped);
        text += PartsListCaption(*row.Part, row.Index, layout.SourceCount, grouped, false, services);
        if (grouped)
            text += column + CPlStringW(count);
        if (idShown)
            text += column + object.CustomID;
        if (sizeCount > 0) {
            std::vector<CPlStringW> sizes;
            const double values[3] = {object.Width, object.Height, object.ZHeight};
            for (int i = 0; i < 3; ++i)
                if (options.Sizes[i])
                    sizes.push_back(FormatLength(values[i], 2, true));
            text += column + Joined(sizes, sizeSeparator);
        }
        if (positionCount > 0) {
            double values[3] = {object.PosX, object.PosY, object.PosZ};
            if (services.toDisplay)
                services.toDisplay(values[0], values[1]);
            std::vector<CPlStringW> positions;
            for (int i = 0; i < 3; ++i)
                if (options.Positions[i])
                    positions.push_back(CPlStringW(values[i]));
            text += column + Joined(positions, positionSeparator);
        }
        if (options.Rotation)
            text += column + CPlStringW(object.Rotation);
        if (gridShown) {
            text += column;
            if ((!grouped || count == 1) && services.gridCellName) {
                const CPlDRect bounds = object.GetBounds(1.0);
                text += services.gridCellName((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
            }
        }
        if (priceShown) {
            text += column + CPlStringW(static_cast<double>(object.Price) / 100.0);
            if (grouped)
                text += column + CPlStringW(static_cast<double>(static_cast<int64_t>(object.Price) * count) / 100.0);
        }
        text += u"\r\n";
    }
    return text;
}
