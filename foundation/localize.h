#pragma once
// The texts the plan editor shows, looked up by section and item number in the current
// language file, each with the built-in English default of the code that shows it.
//
// A language file ("*.lng" in the program's "Language" folder) is INI-style text. Its
// section "Main" describes it ("Encoding", "Language", "LanguageID", "DefCountry",
// "HelpFile", "Whatsnew", "Credits"); every other section holds "Item<n>=text" lines,
// where "\n" stands for a line break and "#" starts a comment.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "foundation/ini_reader.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

// The default language file's name.
constexpr const char16_t* kPlDefaultLanguageFile = u"mva_en.lng";

// One language file of the catalogue, described by its "Main" section.
class CPlLocFileInfo : public IPlReadIniClient {
public:
    CPlLocFileInfo() = default;
    CPlLocFileInfo(const CPlLocFileInfo&) = default;
    CPlLocFileInfo& operator=(const CPlLocFileInfo&) = default;
    virtual ~CPlLocFileInfo() = default;

    // Reads the "Main" section of the file; true when it names a language.
    [[nodiscard]] bool Load(const CPlStringW& path);
    // The same over a reader already opened on the file (the path is taken from it).
    [[nodiscard]] bool LoadFrom(CPlIniFileReader& reader);
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    CPlStringW Path;  // "/" as separator
    CPlStringW LanguageName;  // empty when the file names none
    int LanguageId = 0;  // the Windows locale identifier
    CPlStringW IdToken;  // the text after the id's ";"
    int CodePage = 0;  // named by "Encoding", else chosen by the reader from the mark
    CPlStringW DefaultCountry;
    CPlStringW HelpFile;
    CPlStringW WhatsNewFile;
    CPlStringW Credits;  // unescaped
};

// One section of the loaded language file: its item texts by number.
class CPlLocStrings : public IPlReadIniClient {
public:
    explicit CPlLocStrings(const CPlStringA& name = CPlStringA()) : Name(name) { }
    CPlLocStrings(const CPlLocStrings&) = default;
    CPlLocStrings(CPlLocStrings&&) noexcept = default;
    CPlLocStrings& operator=(const CPlLocStrings&) = default;
    CPlLocStrings& operator=(CPlLocStrings&&) noexcept = default;
    virtual ~CPlLocStrings() = default;

    // "Item<n>" keys only (n read as by CPlStringA::ToInt, so "Item 12" and "Item0x1F"
    // count); other keys and negative numbers are ignored; a repeated item keeps the
    // later text.
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // True and the text when the item exists and is not empty; out untouched otherwise.
    bool GetItem(int item, CPlStringW& out) const;

    CPlStringA Name;

private:
    // Kept by number rather than in an array as long as the highest number, so that a
    // file naming a huge item number costs no more memory than its lines.
    std::unordered_map<int, CPlStringW> m_items;
};

// A control whose caption or hint a looked-up text replaces; the user-interface layer
// adapts its widgets to it.
class IPlLocControl {
public:
    virtual void SetCaption(const CPlStringW& text) = 0;
    virtual void SetHint(const CPlStringW& text) = 0;

protected:
    ~IPlLocControl() = default;
};

// The sections the main window and the frequent dialogs use, found once per load: each
// becomes the member `<Name>Section` of CPlLocalize, the index of that section.
#define MIRVALE_KNOWN_LANGUAGE_SECTIONS(X)                                                                             \
    X(Messages)                                                                                                        \
    X(Library)                                                                                                         \
    X(MainMenu)                                                                                                        \
    X(LayersWindow)                                                                                                    \
    X(Toolbar)                                                                                                         \
    X(OptionsDlg)                                                                                                      \
    X(Explore3DDlg)                                                                                                    \
    X(TransformDlg)                                                                                                    \
    X(ObjectPropertiesDlg)                                                                                             \
    X(ObjectAdvancedPropertiesDlg)                                                                                     \
    X(RoomPropertiesDlg)                                                                                               \
    X(RoomMngDlg)                                                                                                      \
    X(ObjectPopupMenu)                                                                                                 \
    X(WallPropertiesDlg)                                                                                               \
    X(EditWallsDlg)                                                                                                    \
    X(NewObjectPopupMenu)                                                                                              \
    X(PartsListDlg)                                                                                                    \
    X(PrintDlg)                                                                                                        \
    X(LabelPropertiesDlg)                                                                                              \
    X(RenameDlg)                                                                                                       \
    X(ExportHTMLDlg)

class CPlLocalize {
public:
    // The process-wide object, created on first use and never destroyed.
    static CPlLocalize* GetInstance();

    // An object with no language and an empty catalogue (tests and tools).
    CPlLocalize();

    // Catalogue and language choice.

    // Appends one catalogue entry per "*.lng" file of the folder (given without a
    // trailing "/"), sorted by file name; true when at least one was found.
    bool Init(const CPlStringW& folder);
    // Makes the catalogue entry current, loading its file; true when it already is. A
    // file that cannot be loaded leaves the current language as it was.
    bool SetLanguage(unsigned index);
    bool SetLanguageById(int languageId);
    // Loads the sections of the entry's file; on failure nothing changes.
    [[nodiscard]] bool LoadFromFile(unsigned index);
    const CPlLocFileInfo* FindLanguageById(int languageId) const;
    int CountNamedLanguages() const;
    // The n-th entry with a language name; false (outs untouched) when there are fewer.
    bool GetNamedLanguage(int n, CPlStringW& name, int& languageId) const;
    int GetLanguageId() const;
    // The current file's name without its folder; "mva_en.lng" when none is loaded.
    CPlStringW GetLanguageFileName() const;
    CPlStringW GetHelpFile() const;
    CPlStringW GetWhatsNewFile() const;
    CPlStringW GetCredits() const;

    const std::vector<CPlLocFileInfo>& Catalogue() const { return m_catalogue; }
    int CurrentLanguage() const { return m_current; }

    // Lookup.

    // The first section of exactly that name; -1 when none.
    int FindSection(const CPlStringA& name) const;
    bool LookupText(int section, int item, CPlStringW& out) const;
    // The item's text, or the default when there is none or it is empty.
    CPlStringW GetText(int section, int item, const CPlStringW& def) const;
    CPlStringW GetMessageText(int item, const CPlStringW& def) const;
    CPlStringW GetLibraryText(int item, const CPlStringW& def) const;

    // Controls: the text, when found, becomes the property and the result is true;
    // otherwise the control keeps its designed text. Hints lose their "&" marks.
    bool LocalizeToolButtonHint(int section, int item, IPlLocControl& control) const;
    bool LocalizeSpeedButtonHint(int section, int item, IPlLocControl& control) const;
    bool LocalizeSpeedButton(int section, int item, IPlLocControl& control) const;
    bool LocalizeLabel(int section, int item, IPlLocControl& control) const;
    bool LocalizeButton(int section, int item, IPlLocControl& control) const;
    bool LocalizeCheckBox(int section, int item, IPlLocControl& control) const;
    bool LocalizeGroupBox(int section, int item, IPlLocControl& control) const;
    bool LocalizeRadioButton(int section, int item, IPlLocControl& control) const;
    bool LocalizeRadioGroup(int section, int item, IPlLocControl& control) const;
    bool LocalizeListColumn(int section, int item, IPlLocControl& control) const;
    bool LocalizeMenuItem(int section, int item, IPlLocControl& control) const;
    bool LocalizeFormCaption(int section, int item, IPlLocControl& control) const;

    // The sections of a language file read by the reader into the vector, with the
    // well-known indexes found on the way (exposed for the fuzz target and tests).
#define MIRVALE_KNOWN_LANGUAGE_SECTION_ONE(name) +1
    static constexpr int kKnownSectionCount = 0 MIRVALE_KNOWN_LANGUAGE_SECTIONS(MIRVALE_KNOWN_LANGUAGE_SECTION_ONE);
#undef MIRVALE_KNOWN_LANGUAGE_SECTION_ONE
    struct SLoadedSections {
        std::vector<CPlLocStrings> Sections;
        int Known[kKnownSectionCount];
    };
    static size_t ReadSections(CPlIniFileReader& reader, SLoadedSections& loaded);

    // The indexes of the well-known sections in the current file; -1 when absent.
#define MIRVALE_KNOWN_LANGUAGE_SECTION_MEMBER(name) int name##Section = -1;
    MIRVALE_KNOWN_LANGUAGE_SECTIONS(MIRVALE_KNOWN_LANGUAGE_SECTION_MEMBER)
#undef MIRVALE_KNOWN_LANGUAGE_SECTION_MEMBER

private:
    bool LocalizeCaption(int section, int item, IPlLocControl& control) const;
    bool LocalizeHint(int section, int item, IPlLocControl& control) const;

    int m_current = -1;
    std::vector<CPlLocFileInfo> m_catalogue;
    std::vector<CPlLocStrings> m_sections;
};

// The text with every "&" removed (a doubled one loses both).
CPlStringW StripAmpersands(const CPlStringW& text);
// Every "\n" (backslash, n) becomes CR LF; with cut, the text ends before its first "#".
CPlStringW UnescapeLocText(const CPlStringW& text, bool cut);
// Every CR LF becomes "\n": the inverse of the first step of UnescapeLocText.
CPlStringW EscapeNewlines(const CPlStringW& text);
// The code page an "Encoding" value names (exact match); 0, the ANSI code page, for any
// other name.
int CodePageFromEncodingName(const char16_t* name);
