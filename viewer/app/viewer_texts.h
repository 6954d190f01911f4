// The viewer's language texts: the plan editor's language file (the same sections and
// item numbers serve both programs), found by its plain file name in the data folder's
// "Language" folder. Without a file every text is its built-in English default.
//
// A language file is INI text, UTF-8 (with or without its mark; a file that is not
// UTF-8 is read as Latin-1): "[Section]" headers and "Item<n>=text" lines.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A name without folders: not empty, no "/" and not "." or "..".
bool IsPlainFileName(std::string_view name);
// dataFolder (with its trailing "/") + "Language/" + name; empty when the name is not a
// plain file name, so that no other file can be named.
std::string LanguageFilePath(std::string_view name, const std::string& dataFolder);

class TViewerTexts {
public:
    // Reads the file's sections; false (and no language file) when it cannot be read.
    [[nodiscard]] bool Load(const std::string& path);
    // The same over the file's bytes.
    void LoadFromText(std::string_view bytes);
    bool Loaded() const { return m_loaded; }

    // Without a language file, def. Otherwise the item's text as the file has it (def when
    // the section or the item is missing) with every "&" removed and, when it holds a "#",
    // only the part before the first one.
    std::string GetText(std::string_view section, int item, const std::string& def) const;

private:
    struct TSection {
        std::string Name;
        std::map<std::string, std::string> Values;  // keys in lower case
    };
    bool m_loaded = false;
    std::vector<TSection> m_sections;
};

// Texts of windows made on demand, replaced by the language file.
struct TViewerCaptions {
    std::string SaveImageTitle = "Save image as";
    std::string SaveMovieTitle = "Capture Movie from Viewpoints";
    std::string HelpCaption = "Help";
    std::string ProgressCancel = "Cancel";
    std::string NameDialogCaption = "Add Viewpoint";
    std::string NameLabel = "Name:";
    std::string NameOK = "OK";
    std::string NameCancel = "Cancel";
    // The viewpoint looked for on entering examine mode.
    std::string FrontViewName = "Front View";
};
