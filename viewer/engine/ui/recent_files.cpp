#include "viewer/engine/ui/recent_files.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_config.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

const char* const CountPath = "recent_files/count";

std::string ItemPath(std::int32_t index)
{
    return "recent_files/item" + std::to_string(index) + "/url";
}

// The numbers of the "itemN" elements present under "recent_files" below
// count, ascending: a huge stored count costs nothing.
std::vector<std::int32_t> PresentItems(TZidariConfig& config, std::int32_t count)
{
    std::vector<std::int32_t> numbers;
    pugi::xml_document* document = config.Document();
    if (!document || count <= 0)
        return numbers;
    const pugi::xml_node parent = document->child(config.RootName().c_str()).child("recent_files");
    for (const pugi::xml_node item : parent.children()) {
        const std::string_view name = item.name();
        if (name.size() <= 4 || name.substr(0, 4) != "item")
            continue;
        std::int32_t number = 0;
        const std::string_view digits = name.substr(4);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only the canonical spelling, as ItemPath writes it.
        if (error != std::errc() || end != digits.data() + digits.size() || number < 0 || number >= count
            || std::to_string(number) != digits)
            continue;
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

TRecentFiles::TRecentFiles(TComponent* owner) : TComponent(owner)
{
    Config().OnLoad.Add(TZidariConfigEvent::Of<TRecentFiles, &TRecentFiles::LoadFromConfig>(this));
    Config().OnSave.Add(TZidariConfigEvent::Of<TRecentFiles, &TRecentFiles::SaveToConfig>(this));
}

TRecentFiles::~TRecentFiles()
{
    Config().OnLoad.Remove(TZidariConfigEvent::Of<TRecentFiles, &TRecentFiles::LoadFromConfig>(this));
    Config().OnSave.Remove(TZidariConfigEvent::Of<TRecentFiles, &TRecentFiles::SaveToConfig>(this));
}

void TRecentFiles::MenuRebuild()
{
    MenuDestroy();
    MenuCreate();
}

void TRecentFiles::Add(const std::string& url, bool maybeStdIn)
{
    if (maybeStdIn && url == "-")
        return;
    const std::string absolute = AbsoluteURI(url);
    const std::int32_t index = URLs.IndexOf(absolute);
    if (index == 0)
        return;
    if (index > 0)
        URLs.Delete(index);
    URLs.Insert(0, absolute);
    if (index < 0)
        StringsTrim(URLs, MaxCount);
    MenuRebuild();
}

void TRecentFiles::LoadFromConfig(TZidariConfig& config)
{
    URLs.Clear();
    const std::int32_t count = config.GetValueInt(CountPath, 0);
    for (const std::int32_t i : PresentItems(config, count)) {
        const std::string url = config.GetValue(ItemPath(i), "");
        if (!url.empty())
            URLs.Add(url);
    }
    MenuRebuild();
}

void TRecentFiles::SaveToConfig(TZidariConfig& config)
{
    config.SetDeleteValueInt(CountPath, URLs.Count(), 0);
    for (std::int32_t i = 0; i < URLs.Count(); ++i)
        config.SetDeleteValue(ItemPath(i), URLs[i], "");
}
