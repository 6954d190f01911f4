// The viewer's language texts over any bytes: INI text in UTF-8 (with or
// without its mark) or Latin-1, looked up as the viewer's window does, and
// the language file's name checked as the command line gives it.
#include "viewer/app/viewer_texts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct TLookup {
    const char* Section;
    int Item;
};

// Sections and items of the window's texts, and items past the file's last.
constexpr TLookup Lookups[] = {
    {"Messages", 1},          {"Messages", 2},      {"Messages", 4},      {"Messages", 78},
    {"Messages", 87},         {"Messages", 88},     {"MainMenu", 7},      {"MainMenu", 19},
    {"MainMenu", 93},         {"Explore3DDlg", 12}, {"Explore3DDlg", 13}, {"Explore3DDlg", 20},
    {"Explore3DDlg", 26},     {"RoomMngDlg", 4},    {"messages", -1},     {"", 0},
    {"Messages", 2147483647},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TViewerTexts texts;
    texts.LoadFromText(bytes);
    if (!texts.Loaded())
        std::abort();
    const std::string def = "default";
    for (const TLookup& lookup : Lookups) {
        const std::string text = texts.GetText(lookup.Section, lookup.Item, def);
        // A text found has its accelerator marks and its comment taken off.
        if (text != def && (text.find('&') != std::string::npos || text.find('#') != std::string::npos))
            std::abort();
    }
    // The input's first line as a language file's name: only a plain name
    // makes a path, and it stays inside the data folder's Language folder.
    const std::string name(bytes.substr(0, bytes.find('\n')));
    const std::string path = LanguageFilePath(name, "/data/");
    if (!path.empty() && (path != "/data/Language/" + name || !IsPlainFileName(name)))
        std::abort();
    return 0;
}
