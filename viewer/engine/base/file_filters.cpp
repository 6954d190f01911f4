#include "viewer/engine/base/file_filters.h"

#include <memory>
#include <vector>

namespace {

// Pieces between the separators; an empty text gives one empty piece.
std::vector<std::string> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void TFileFilterList::AddFilter(const std::string& name, std::initializer_list<std::string> patterns)
{
    auto filter = std::make_unique<TFileFilter>();
    filter->Name = name;
    filter->Patterns.AddArray(patterns);
    Add(filter.release());
}

void TFileFilterList::AddFiltersFromString(std::string_view text)
{
    if (text.empty())
        return;
    std::vector<std::string> parts = SplitAt(text, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string name = parts[i];
        if (!name.empty() && name[0] == '*') {
            DefaultFilter = Count();
            name.erase(0, 1);
        }
        auto filter = std::make_unique<TFileFilter>();
        filter->Name = name;
        filter->Patterns.AddArray(SplitAt(parts[i + 1], ';'));
        Add(filter.release());
    }
}
