// The one-time take-over of the settings of the older version, for a user who has no
// settings key of this version yet. The older version kept its values as strings in
// "\Software\Korwen\<product name>"; its three colour keys are spelled "...Colot".

#include <algorithm>
#include <string>
#include <unordered_map>

#include "foundation/code_page.h"
#include "foundation/options.h"
#include "foundation/number_text.h"
#include "foundation/options_keys.h"
#include "platform/key_store.h"

namespace {

// The values of the older key by name, read the way the older version wrote them.
class COldSettings {
public:
    COldSettings(const platform::KeyStore& store, const CPlStringW& keyPath)
    {
        std::vector<platform::KeyValue> values;
        // A key that cannot be read has no values: every setting keeps its default.
        static_cast<void>(store.ReadKey(WideToUtf8(keyPath), false, values));
        for (platform::KeyValue& value : values)
            m_values[value.name] = std::move(value);
    }

    // A decimal number from a string value (a number value as it is); def when the
    // value is missing or not a number.
    int Integer(const char* name, int def) const
    {
        const platform::KeyValue* value = Find(name);
        if (value == nullptr)
            return def;
        if (value->kind == platform::KeyValueKind::Number)
            return static_cast<int>(value->number);
        int number = 0;
        return ParseDecimal(value->text, number) ? number : def;
    }

    bool Flag(const char* name, bool def) const { return Integer(name, def ? 1 : 0) > 0; }

    CPlStringW Text(const char* name, const CPlStringW& def) const
    {
        const platform::KeyValue* value = Find(name);
        if (value == nullptr)
            return def;
        if (value->kind == platform::KeyValueKind::Number)
            return CPlStringW(static_cast<int>(value->number));
        return Utf8ToWide(CPlStringA(value->text));
    }

    CPlStringA NarrowText(const char* name, const CPlStringA& def) const
    {
        return Find(name) == nullptr ? def : WideToAnsi(Text(name, CPlStringW()));
    }

    // How many library entries the older key can give: the listed count, but not past
    // the last entry actually present, so that a damaged count cannot make the list grow
    // without end.
    int LibraryEntries(const char* countName, const std::string& prefix) const
    {
        const int count = Integer(countName, 0);
        long long last = -1;
        for (const auto& [name, value] : m_values) {
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
                continue;
            int index = 0;
            const std::string digits = name.substr(prefix.size());
            if (digits.find_first_not_of("0123456789") == std::string::npos && ParseDecimal(digits, index))
                last = std::max<long long>(last, index);
        }
        return static_cast<int>(std::min<long long>(count, last + 1));
    }

private:
    const platform::KeyValue* Find(const char* name) const
    {
        auto found = m_values.find(name);
        return found == m_values.end() ? nullptr : &found->second;
    }

    // Leading blanks, an optional sign and decimal digits, nothing after; inside 32 bits.
    static bool ParseDecimal(const std::string& text, int& number)
    {
        size_t at = text.find_first_not_of(' ');
        if (at == std::string::npos)
            return false;
        bool negative = false;
        if (text[at] == '-' || text[at] == '+')
            negative = text[at++] == '-';
        if (at >= text.size())
            return false;
        long long value = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            if (value > 2147483648LL)
                return false;
        }
        if (negative)
            value = -value;
        if (value > 2147483647LL || value < -2147483648LL)
            return false;
        number = static_cast<int>(value);
        return true;
    }

    std::unordered_map<std::string, platform::KeyValue> m_values;
};

}  // namespace

void CPlOptions::MigrateOldKey(const CPlStringW& productName)
{
    MigrateOldKey(productName, platform::KeyStore::FromEnvironment());
}

void CPlOptions::MigrateOldKey(const CPlStringW& productName, const platform::KeyStore& store)
{
    const COldSettings old(store, CPlStringW(kPlCompanyKey) + u"\\" + productName);

    DefLineColor = old.Integer("DefLineColot", DefLineColor);
    DefFillColor = old.Integer("DefFillColot", DefFillColor);
    DefTextColor = old.Integer("DefTextColot", DefTextColor);
    LastLibraryPage = old.Integer("LastLibraryPage", LastLibraryPage);
    LabelFont = old.Text("LabelFont", LabelFont);
    LastOpenFolder = old.Text("LastOpenFolder", LastOpenFolder);
    Autosize = old.Flag("Autosize", true);
    OpenInBestFit = old.Flag("OpenInBestFit", true);
    AutoOpenLastProject = old.Flag("AutoOpenLastProject", true);
    DefaultUnit = old.NarrowText("DefaultUnit", DefaultUnit);
    ExpIn100 = old.Flag("ExpIn100", true);
    ExpAddText = old.Flag("ExpAddText", true);
    PrintMethod = old.Integer("PrintMethod", PrintMethod);
    PaperOrientation = old.Integer("PaperOrientation", PaperOrientation);
    PageBorder = old.Integer("PageBorder", PageBorder);
    PrintScale = old.Flag("PrintScale", true);
    Opt3DWallsTransp = old.Integer("3DWallsTransp", Opt3DWallsTransp);
    Opt3DZoom = old.Integer("3DZoom", Opt3DZoom);
    Opt3DAvatarHeight = old.Integer("3DAvatarHeight", TruncateToInt(Opt3DAvatarHeight));
    MoveNonSelected = old.Flag("MoveNonSelected", true);
    SubUnitMoves = old.Flag("SubUnitMoves", false);
    FeetConvX = old.Integer("FeetConvX", -1);
    FeetConvY = old.Integer("FeetConvY", -1);
    AlignPaletteX = old.Integer("AlignPaletteX", -1);
    AlignPaletteY = old.Integer("AlignPaletteY", -1);
    ShowAlignPalette = old.Flag("ShowAlignPalette", false);
    ShowUserLibCaptions = old.Flag("ShowUserLibCaptions", false);
    ListExportOptions = old.NarrowText("ListExportOptions", ListExportOptions);
    PartListingOptions = old.NarrowText("PartListingOptions", PartListingOptions);
    ShowPartListing = old.Flag("ShowPartListing", false);
    LayerFormOptions = old.NarrowText("LayerFormOptions", LayerFormOptions);
    ExportHTMLOptions = old.Text("ExportHTMLOptions", ExportHTMLOptions);
    View3DFormOptions = old.NarrowText("View3DFormOptions", View3DFormOptions);
    View3DFormSize = old.NarrowText("View3DFormSize", View3DFormSize);
    RoomStatUnit = old.NarrowText("RoomStatUnit", RoomStatUnit);
    NewProjectsWithWizard = old.Flag("NewProjectsWithWizard", true);
    MainWndBackground = old.Flag("MainWndBackground", true);
    AntiAliasing = old.Flag("AntiAliasing", true);
    const int libraries = old.LibraryEntries("LibAddCount", "LibAddLib");
    for (int i = 0; i < libraries; ++i)
        LibAddLibs.push_back(old.Text(("LibAddLib" + std::to_string(i)).c_str(), CPlStringW()));
    for (int i = 0; i < 4; ++i)
        Recent[i] = old.Text(("Recent" + std::to_string(i)).c_str(), CPlStringW());
    ShowGrid = old.Flag("ShowGrid", true);
    ShowGridLabels = old.Flag("ShowGridLabels", false);
    Lib3DChecked = old.Flag("Lib3DChecked", true);
    ShowLibTab = old.Flag("ShowLibTab", true);
    LastVersion = old.Integer("LastVersion", 110);
    Language = old.Integer("Language", 1);
    MainWndMax = old.Flag("MainWndMax", false);
    MainWndLeft = old.Integer("MainWndLeft", MainWndLeft);
    MainWndTop = old.Integer("MainWndTop", MainWndTop);
    MainWndWidth = old.Integer("MainWndWidth", MainWndWidth);
    MainWndHeight = old.Integer("MainWndHeight", MainWndHeight);
}
