// The XML configuration reader on any bytes as the file of a configuration: every value
// the document holds at a path reads back through that path, typed reads of it do not
// fail, and after a change is written and the file read afresh every other value is
// still there, the changed one as it was set and the deleted one gone.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/xml_config.h"

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

constexpr const char* kAbsent = "\x01"
                                "absent";
constexpr const char* kProbePath = "fuzz/probe";
constexpr const char* kProbeValue = "a<b & \"c\"\t\n'd'";
constexpr int kMaxDepth = 64;
constexpr size_t kMaxValues = 256;

// A name the path stores as it is: no escaping changes it.
bool PlainName(const char* name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0]) && name[0] != '_')
        return false;
    for (const char* p = name + 1; *p; ++p)
        if (!letter(*p) && !(*p >= '0' && *p <= '9') && *p != '-' && *p != '.' && *p != '_')
            return false;
    return true;
}

// The attribute is the only one of its name on its element (the parser lets a damaged
// file repeat a name; deleting the first would bring the next to light).
bool OnlyOfItsName(const pugi::xml_node& node, const pugi::xml_attribute& attribute)
{
    int count = 0;
    for (pugi::xml_attribute other : node.attributes())
        count += std::strcmp(other.name(), attribute.name()) == 0 ? 1 : 0;
    return count == 1;
}

// The values a path can reach: the attribute of a name on the first element of each
// name along the way.
void Collect(const pugi::xml_node& node, const std::string& prefix, int depth,
             std::vector<std::pair<std::string, std::string>>& values)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (values.size() >= kMaxValues)
            return;
        if (PlainName(attribute.name()) && OnlyOfItsName(node, attribute))
            values.emplace_back(prefix + attribute.name(), attribute.value());
    }
    if (depth >= kMaxDepth)
        return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && PlainName(child.name()) && node.child(child.name()) == child)
            Collect(child, prefix + child.name() + "/", depth + 1, values);
    }
}

const std::string& ScratchFile()
{
    static const FuzzScratchFolder folder("config");
    static const std::string file = folder / "config.xml";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetOnWarning(&IgnoreWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchFile();
    WriteFuzzInput(path, data, size);

    std::vector<std::pair<std::string, std::string>> values;
    {
        TZidariConfig config;
        try {
            config.SetURL(path);
        } catch (const Exception&) {
            return 0;  // not XML, or not a configuration: refused, that is all we ask
        }
        Collect(config.Document()->document_element(), "", 0, values);
        std::erase_if(values, [](const auto& value) { return value.first == kProbePath; });
        for (const auto& [valuePath, text] : values) {
            if (config.GetValue(valuePath, kAbsent) != text)
                std::abort();
            config.GetValueInt(valuePath, 0);
            config.GetValueBool(valuePath, false);
            config.GetFloat(valuePath, 0);
            config.GetURL(valuePath, true);
        }
        // One value deleted, one set; the destructor writes the file.
        if (!values.empty()) {
            config.DeleteValue(values.front().first);
            if (config.GetValue(values.front().first, kAbsent) != kAbsent)
                std::abort();
        }
        config.SetValue(kProbePath, kProbeValue);
    }

    TZidariConfig reread;
    reread.SetURL(path);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string expected = i == 0 ? kAbsent : values[i].second;
        if (reread.GetValue(values[i].first, kAbsent) != expected)
            std::abort();
    }
    if (reread.GetValue(kProbePath, kAbsent) != kProbeValue)
        std::abort();
    return 0;
}
