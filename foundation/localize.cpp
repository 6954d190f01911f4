#include "foundation/localize.h"

#include <algorithm>
#include <iterator>

#include "foundation/app_helper.h"
#include "foundation/log_file.h"
#include "foundation/string_tokenizer.h"

namespace {

struct SKnownSection {
    const char* Name;
    int CPlLocalize::*Member;
};

// Where each well-known section's index goes.
#define MIRVALE_KNOWN_LANGUAGE_SECTION_ROW(name) {#name, &CPlLocalize::name##Section},
constexpr SKnownSection kKnownSections[] = {MIRVALE_KNOWN_LANGUAGE_SECTIONS(MIRVALE_KNOWN_LANGUAGE_SECTION_ROW)};
#undef MIRVALE_KNOWN_LANGUAGE_SECTION_ROW
static_assert(std::size(kKnownSections) == CPlLocalize::kKnownSectionCount);

struct SEncoding {
    const char16_t* Name;
    int CodePage;
};

constexpr SEncoding kEncodings[] = {
    {u"windows-1250", 1250}, {u"windows-1251", 1251}, {u"windows-1252", 1252}, {u"iso-8859-1", 1252},
    {u"windows-1253", 1253}, {u"windows-1254", 1254}, {u"windows-1255", 1255}, {u"windows-1256", 1256},
    {u"windows-874", 874},   {u"gb2312", 20936},      {u"big5", 10002},        {u"utf-8", 65001},
    {u"utf-7", 65000},
};

// File names in the order a person reads a list: case ignored first, then exact.
bool FileNameBefore(const CPlStringW& a, const CPlStringW& b)
{
    const int byUpper = CPlStringW::Compare(a.Upper(), b.Upper());
    return byUpper != 0 ? byUpper < 0 : CPlStringW::Compare(a, b) < 0;
}

}  // namespace

// ---- CPlLocFileInfo

bool CPlLocFileInfo::Load(const CPlStringW& path)
{
    CPlIniFileReader reader(path, 0);
    return LoadFrom(reader);
}

bool CPlLocFileInfo::LoadFrom(CPlIniFileReader& reader)
{
    Path = reader.GetPath();
    CodePage = reader.GetCodePage();
    reader.ReadFirstSection();
    while (!reader.SectionName.IsEmpty()) {
        if (reader.SectionName == "Main") {
            reader.ReadSection(this);
            break;
        }
        reader.ReadSection(nullptr);
    }
    return !LanguageName.IsEmpty();
}

void CPlLocFileInfo::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key == "Encoding") {
        CodePage = CodePageFromEncodingName(value.CStr());
        // The lines after this one are decoded with it.
        reader.SetCodePage(CodePage);
    } else if (key == "Language") {
        LanguageName = value;
    } else if (key == "LanguageID") {
        CPlStringTokenizer tokens(value, u';');
        LanguageId = CPlIniFileReader::ValueToInt(tokens.NextToken(), 0);
        IdToken = tokens.NextToken();
    } else if (key == "DefCountry") {
        DefaultCountry = value;
    } else if (key == "HelpFile") {
        HelpFile = value;
    } else if (key == "Whatsnew") {
        WhatsNewFile = value;
    } else if (key == "Credits") {
        Credits = UnescapeLocText(value, true);
    }
}

// ---- CPlLocStrings

void CPlLocStrings::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key.Length() < 4 || key.compare(0, 4, "Item") != 0)
        return;
    const int n = key.Mid(4).ToInt(-1);
    if (n < 0)
        return;
    m_items[n] = UnescapeLocText(value, true);
}

bool CPlLocStrings::GetItem(int item, CPlStringW& out) const
{
    auto found = m_items.find(item);
    if (found == m_items.end() || found->second.IsEmpty())
        return false;
    out = found->second;
    return true;
}

// ---- CPlLocalize

CPlLocalize* CPlLocalize::GetInstance()
{
    // Never destroyed: texts may be looked up while the process ends.
    static CPlLocalize* instance = new CPlLocalize;
    return instance;
}

CPlLocalize::CPlLocalize() = default;

bool CPlLocalize::Init(const CPlStringW& folder)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    SPlSearchRec search;
    if (!helper->FindFirst(folder + u"/*.lng", false, search))
        return false;
    std::vector<CPlStringW> names;
    do {
        names.push_back(search.Name);
    } while (helper->FindNext(false, search));
    helper->FindClose(search);

    std::sort(names.begin(), names.end(), FileNameBefore);
    for (const CPlStringW& name : names) {
        m_catalogue.emplace_back();
        // The entry stays whether or not the file names a language.
        static_cast<void>(m_catalogue.back().Load(folder + u"/" + name));
    }
    return true;
}

bool CPlLocalize::SetLanguage(unsigned index)
{
    if (m_current >= 0 && index == static_cast<unsigned>(m_current))
        return true;
    if (index >= m_catalogue.size())
        return false;
    if (!LoadFromFile(index))
        return false;
    m_current = static_cast<int>(index);
    return true;
}

bool CPlLocalize::SetLanguageById(int languageId)
{
    for (size_t i = 0; i < m_catalogue.size(); ++i) {
        if (m_catalogue[i].LanguageId == languageId)
            return SetLanguage(static_cast<unsigned>(i));
    }
    return false;
}

size_t CPlLocalize::ReadSections(CPlIniFileReader& reader, SLoadedSections& loaded)
{
    loaded.Sections.clear();
    std::fill(std::begin(loaded.Known), std::end(loaded.Known), -1);
    reader.ReadFirstSection();
    while (!reader.SectionName.IsEmpty()) {
        const int index = static_cast<int>(loaded.Sections.size());
        for (int k = 0; k < CPlLocalize::kKnownSectionCount; ++k) {
            // A repeated name leaves the index of its last occurrence.
            if (reader.SectionName == kKnownSections[k].Name)
                loaded.Known[k] = index;
        }
        loaded.Sections.emplace_back(reader.SectionName);
        reader.ReadSection(&loaded.Sections.back());
    }
    return loaded.Sections.size();
}

bool CPlLocalize::LoadFromFile(unsigned index)
{
    if (index >= m_catalogue.size())
        return false;
    const CPlLocFileInfo& entry = m_catalogue[index];
    CPlIniFileReader reader(entry.Path, entry.CodePage);
    LogPrintf("CPlLocalize::LoadFromFile %u %d\n", index, entry.CodePage);
    SLoadedSections loaded;
    if (ReadSections(reader, loaded) == 0)
        return false;  // the language loaded before stays
    m_sections = std::move(loaded.Sections);
    for (int k = 0; k < CPlLocalize::kKnownSectionCount; ++k)
        this->*kKnownSections[k].Member = loaded.Known[k];
    return true;
}

const CPlLocFileInfo* CPlLocalize::FindLanguageById(int languageId) const
{
    for (const CPlLocFileInfo& entry : m_catalogue) {
        if (entry.LanguageId == languageId)
            return &entry;
    }
    return nullptr;
}

int CPlLocalize::CountNamedLanguages() const
{
    return static_cast<int>(std::count_if(m_catalogue.begin(), m_catalogue.end(),
                                          [](const CPlLocFileInfo& entry) { return !entry.LanguageName.IsEmpty(); }));
}

bool CPlLocalize::GetNamedLanguage(int n, CPlStringW& name, int& languageId) const
{
    int seen = 0;
    for (const CPlLocFileInfo& entry : m_catalogue) {
        if (entry.LanguageName.IsEmpty())
            continue;
        if (seen++ == n) {
            name = entry.LanguageName;
            languageId = entry.LanguageId;
            return true;
        }
    }
    return false;
}

int CPlLocalize::GetLanguageId() const
{
    return m_current >= 0 ? m_catalogue[m_current].LanguageId : 0;
}

CPlStringW CPlLocalize::GetLanguageFileName() const
{
    return m_current >= 0 ? m_catalogue[m_current].Path.ExtractFileName() : CPlStringW(kPlDefaultLanguageFile);
}

CPlStringW CPlLocalize::GetHelpFile() const
{
    return m_current >= 0 ? m_catalogue[m_current].HelpFile : CPlStringW();
}

CPlStringW CPlLocalize::GetWhatsNewFile() const
{
    return m_current >= 0 ? m_catalogue[m_current].WhatsNewFile : CPlStringW();
}

CPlStringW CPlLocalize::GetCredits() const
{
    return m_current >= 0 ? m_catalogue[m_current].Credits : CPlStringW();
}

int CPlLocalize::FindSection(const CPlStringA& name) const
{
    if (m_current < 0)
        return -1;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool CPlLocalize::LookupText(int section, int item, CPlStringW& out) const
{
    if (m_current < 0 || section < 0 || static_cast<size_t>(section) >= m_sections.size())
        return false;
    return m_sections[static_cast<size_t>(section)].GetItem(item, out);
}

CPlStringW CPlLocalize::GetText(int section, int item, const CPlStringW& def) const
{
    CPlStringW text = def;
    LookupText(section, item, text);
    return text;
}

CPlStringW CPlLocalize::GetMessageText(int item, const CPlStringW& def) const
{
    return GetText(MessagesSection, item, def);
}

CPlStringW CPlLocalize::GetLibraryText(int item, const CPlStringW& def) const
{
    return GetText(LibrarySection, item, def);
}

bool CPlLocalize::LocalizeCaption(int section, int item, IPlLocControl& control) const
{
    CPlStringW text;
    if (!LookupText(section, item, text))
        return false;
    control.SetCaption(text);
    return true;
}

bool CPlLocalize::LocalizeHint(int section, int item, IPlLocControl& control) const
{
    CPlStringW text;
    if (!LookupText(section, item, text))
        return false;
    control.SetHint(StripAmpersands(text));
    return true;
}

bool CPlLocalize::LocalizeToolButtonHint(int section, int item, IPlLocControl& control) const
{
    return LocalizeHint(section, item, control);
}

bool CPlLocalize::LocalizeSpeedButtonHint(int section, int item, IPlLocControl& control) const
{
    return LocalizeHint(section, item, control);
}

bool CPlLocalize::LocalizeSpeedButton(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeLabel(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeButton(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeCheckBox(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeGroupBox(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeRadioButton(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeRadioGroup(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeListColumn(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeMenuItem(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

bool CPlLocalize::LocalizeFormCaption(int section, int item, IPlLocControl& control) const
{
    return LocalizeCaption(section, item, control);
}

// ---- text helpers

CPlStringW StripAmpersands(const CPlStringW& text)
{
    CPlStringW result;
    result.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'&')
            result += c;
    }
    return result;
}

CPlStringW UnescapeLocText(const CPlStringW& text, bool cut)
{
    CPlStringW result = text.ReplaceAll(u"\\n", u"\r\n");
    if (cut) {
        const int hash = result.FindChar(u'#');
        if (hash >= 0)
            result = result.Left(hash);
    }
    return result;
}

CPlStringW EscapeNewlines(const CPlStringW& text)
{
    return text.ReplaceAll(u"\r\n", u"\\n");
}

int CodePageFromEncodingName(const char16_t* name)
{
    if (name == nullptr)
        return 0;
    const CPlStringW text(name);
    for (const SEncoding& encoding : kEncodings) {
        if (text == encoding.Name)
            return encoding.CodePage;
    }
    return 0;
}
