#include "tests/layering/include_order.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace mirvale_test {

namespace fs = std::filesystem;

namespace {

std::string WithoutComments(const std::string& text)
{
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out += line.substr(0, line.find('#')) + '\n';
    return out;
}

// The includers: the programs' code, not what tests, measures or fuzzes it.
bool IsSkippedFolder(const fs::path& relative)
{
    const std::string name = relative.filename().string();
    if (name.starts_with("."))
        return true;
    if (relative.has_parent_path())
        return false;
    return name == "tests" || name == "bench" || name == "fuzz" || name.starts_with("build");
}

bool IsCodeFile(const fs::path& path)
{
    static const char* const kExtensions[] = {".cpp", ".cc", ".cxx", ".h", ".hpp", ".inc"};
    const std::string extension = path.extension().string();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* known) { return extension == known; });
}

// The file name of #include "name", or empty when the line is no such include.
std::string QuotedInclude(const std::string& line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"')
        return {};
    const std::size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

class TLayerMap {
public:
    explicit TLayerMap(const std::vector<TLayer>& layers) : m_layers(layers) { }

    // The index of the deepest layer folder holding the path, or -1.
    int LayerOf(const std::string& relative) const
    {
        int found = -1;
        for (int i = 0; i < static_cast<int>(m_layers.size()); ++i) {
            const std::string& folder = m_layers[i].Folder;
            const bool inside =
                relative.starts_with(folder) && (relative.size() == folder.size() || relative[folder.size()] == '/');
            if (inside && (found < 0 || folder.size() > m_layers[found].Folder.size()))
                found = i;
        }
        return found;
    }

    // Empty when a file of layer `from` may include one of layer `to`, else why not.
    std::string Fault(int from, int to) const
    {
        const TLayer& includer = m_layers[from];
        const TLayer& included = m_layers[to];
        if (!includer.Stack.empty() && !included.Stack.empty() && includer.Stack != included.Stack)
            return "runs across from " + includer.Folder + " (" + includer.Stack + ") to " + included.Folder + " ("
                + included.Stack + ")";
        if (to > from)
            return "runs up from " + includer.Folder + " to " + included.Folder;
        return {};
    }

private:
    const std::vector<TLayer>& m_layers;
};

// The include as a path below the root: the compiler looks in the source root first
// (the one include folder of the tree), then beside the including file.
std::string ResolveInclude(const fs::path& root, const fs::path& includer, const std::string& name)
{
    if (fs::exists(root / name))
        return fs::path(name).lexically_normal().generic_string();
    const fs::path beside = (includer.parent_path() / name).lexically_normal();
    if (fs::exists(beside))
        return beside.lexically_relative(root).generic_string();
    return fs::path(name).lexically_normal().generic_string();
}

}  // namespace

std::vector<TLayer> ReadLayerOrder(const std::string& cmakeListsText)
{
    static const std::regex kSet(R"(\bset\s*\(\s*(\w+)([^)]*)\))", std::regex::icase);
    static const std::regex kReference(R"(^\$\{(\w+)\}$)");
    std::map<std::string, std::vector<TLayer>> lists;
    const std::string text = WithoutComments(cmakeListsText);
    for (auto set = std::sregex_iterator(text.begin(), text.end(), kSet); set != std::sregex_iterator(); ++set) {
        std::vector<TLayer> entries;
        std::istringstream words((*set)[2].str());
        for (std::string word; words >> word;) {
            std::smatch reference;
            if (!std::regex_match(word, reference, kReference)) {
                entries.push_back({word, {}});
                continue;
            }
            for (TLayer layer : lists[reference[1].str()]) {
                if (layer.Stack.empty())
                    layer.Stack = reference[1].str();
                entries.push_back(layer);
            }
        }
        lists[(*set)[1].str()] = entries;
    }
    return lists["MIRVALE_LAYERS"];
}

TIncludeCheck CheckIncludes(const fs::path& root, const std::vector<TLayer>& layers)
{
    TIncludeCheck check;
    const TLayerMap map(layers);
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && IsSkippedFolder(it->path().lexically_relative(root)))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && IsCodeFile(it->path()))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string relative = file.lexically_relative(root).generic_string();
        const int layer = map.LayerOf(relative);
        if (layer < 0) {
            check.Faults.push_back(relative + ": lies in no layer of MIRVALE_LAYERS");
            continue;
        }
        std::ifstream in(file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            const std::string name = QuotedInclude(line);
            if (name.empty())
                continue;
            ++check.IncludesRead;
            const std::string target = ResolveInclude(root, file, name);
            const int targetLayer = map.LayerOf(target);
            const std::string where = relative + ":" + std::to_string(lineNumber) + ": #include \"" + name + "\" ";
            if (targetLayer < 0) {
                if (fs::exists(root / target))
                    check.Faults.push_back(where + "reaches " + target + ", which lies in no layer");
                continue;
            }
            const std::string fault = map.Fault(layer, targetLayer);
            if (!fault.empty())
                check.Faults.push_back(where + fault);
        }
    }
    return check;
}

}  // namespace mirvale_test
