#include "viewer/engine/base/xml_config.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_utils.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsValidNamePart(const std::string& part)
{
    if (!IsAsciiLetter(part[0]) && part[0] != '_')
        return false;
    return std::all_of(part.begin() + 1, part.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_'; });
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == 0;
}

TKeyToStrFunc KeyToStrHook = nullptr;
TStrToKeyFunc StrToKeyHook = nullptr;

// Removes every attribute of this name after the first; true when one went.
bool RemoveRepeatedAttributes(pugi::xml_node node, const std::string& name)
{
    bool removed = false;
    pugi::xml_attribute first = node.attribute(name.c_str());
    if (!first)
        return false;
    for (pugi::xml_attribute next = first.next_attribute(); next;) {
        pugi::xml_attribute following = next.next_attribute();
        if (name == next.name()) {
            node.remove_attribute(next);
            removed = true;
        }
        next = following;
    }
    return removed;
}

}  // namespace

// The parts of a path, escaped: the elements, then the attribute (none when
// the path ends with "/").
struct TXMLConfig::TPath {
    std::vector<std::string> Elements;
    bool HasAttribute = false;
    std::string Attribute;
};

TXMLConfig::TXMLConfig() : m_document(std::make_unique<pugi::xml_document>())
{
    m_document->append_child(m_rootName.c_str());
}

TXMLConfig::~TXMLConfig()
{
    try {
        Flush();
    } catch (const std::exception& e) {
        OnWarning(wtMajor, "Config", ExceptMessage(e));
    }
}

std::string TXMLConfig::EscapePart(const std::string& part) const
{
    if (part.empty())
        throw EXMLConfigError("A part of the pathname is invalid (missing)");
    if (IsValidNamePart(part))
        return part;
    if (!m_useEscaping)
        throw EXMLConfigError("Invalid pathname, escaping must be enabled");
    static const char digits[] = "0123456789ABCDEF";
    std::string result = "_";
    for (char c : part) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.')
            result += c;
        else {
            unsigned char b = static_cast<unsigned char>(c);
            result += '_';
            result += digits[b >> 4];
            result += digits[b & 15];
        }
    }
    return result;
}

TXMLConfig::TPath TXMLConfig::SplitPath(const std::string& path) const
{
    TPath result;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        result.Elements.push_back(EscapePart(path.substr(start, slash - start)));
        start = slash + 1;
    }
    if (start < path.size() || path.empty()) {
        result.HasAttribute = true;
        result.Attribute = EscapePart(path.substr(start));
    }
    return result;
}

pugi::xml_node TXMLConfig::Root()
{
    if (!m_document)
        throw EXMLConfigError("The configuration has no document: its file could not be read");
    return m_document->document_element();
}

std::string TXMLConfig::GetValue(const std::string& path, const std::string& defaultValue)
{
    TPath parts = SplitPath(path);
    pugi::xml_node node = Root();
    for (const std::string& element : parts.Elements) {
        node = node.child(element.c_str());
        if (!node)
            return defaultValue;
    }
    if (!parts.HasAttribute)
        return defaultValue;
    pugi::xml_attribute attribute = node.attribute(parts.Attribute.c_str());
    return attribute ? std::string(attribute.value()) : defaultValue;
}

std::int32_t TXMLConfig::GetValueInt(const std::string& path, std::int32_t defaultValue)
{
    std::int32_t value = 0;
    if (TryXMLTextToInt(GetValue(path, std::to_string(defaultValue)), value))
        return value;
    return defaultValue;
}

bool TXMLConfig::GetValueBool(const std::string& path, bool defaultValue)
{
    std::string text = GetValue(path, defaultValue ? "True" : "False");
    if (EqualsIgnoringCase(text, "TRUE"))
        return true;
    if (EqualsIgnoringCase(text, "FALSE"))
        return false;
    return defaultValue;
}

void TXMLConfig::SetValue(const std::string& path, const std::string& value)
{
    TPath parts = SplitPath(path);
    pugi::xml_node node = Root();
    for (const std::string& element : parts.Elements) {
        pugi::xml_node child = node.child(element.c_str());
        if (!child) {
            child = node.append_child(element.c_str());
            m_modified = true;
        }
        node = child;
    }
    if (!parts.HasAttribute)
        return;
    pugi::xml_attribute attribute = node.attribute(parts.Attribute.c_str());
    // A hand-edited file may repeat an attribute; reading takes the first, so the
    // others go, or deleting the first would bring a stale one back.
    if (RemoveRepeatedAttributes(node, parts.Attribute))
        m_modified = true;
    if (attribute && value == attribute.value())
        return;
    if (!attribute)
        attribute = node.append_attribute(parts.Attribute.c_str());
    attribute.set_value(value.c_str());
    m_modified = true;
}

void TXMLConfig::SetValueInt(const std::string& path, std::int32_t value)
{
    SetValue(path, std::to_string(value));
}

void TXMLConfig::SetValueBool(const std::string& path, bool value)
{
    SetValue(path, value ? "True" : "False");
}

void TXMLConfig::SetDeleteValue(const std::string& path, const std::string& value, const std::string& defaultValue)
{
    if (value == defaultValue)
        DeleteValue(path);
    else
        SetValue(path, value);
}

void TXMLConfig::SetDeleteValueInt(const std::string& path, std::int32_t value, std::int32_t defaultValue)
{
    if (value == defaultValue)
        DeleteValue(path);
    else
        SetValueInt(path, value);
}

void TXMLConfig::SetDeleteValueBool(const std::string& path, bool value, bool defaultValue)
{
    if (value == defaultValue)
        DeleteValue(path);
    else
        SetValueBool(path, value);
}

void TXMLConfig::DeleteValue(const std::string& path)
{
    if (!m_document)
        return;
    pugi::xml_node node = m_document->document_element();
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        std::string part = path.substr(start, slash - start);
        if (part.empty())
            return;
        node = node.child(EscapePart(part).c_str());
        if (!node)
            return;
        start = slash + 1;
    }
    std::string name = path.substr(start);
    if (name.empty())
        return;
    while (node.remove_attribute(EscapePart(name).c_str()))
        m_modified = true;
}

void TXMLConfig::Flush()
{
    if (m_url.empty() || !m_modified || !m_document)
        return;
    URLWriteXML(*m_document, m_url);
    m_modified = false;
}

void TXMLConfig::Load(const std::string& url, bool forced)
{
    if (forced || url != m_url) {
        Flush();
        m_document.reset();
        m_modified = false;
        m_url = url;
    }
    if (m_loading)
        return;
    // An empty URL is an in-memory configuration: there is nothing to read.
    if (!url.empty() && URIFileExists(url) && !m_startEmpty)
        URLReadXML(m_document, url);
    if (!m_document)
        m_document = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = m_document->document_element();
    if (root && m_rootName != root.name()) {
        m_document.reset();
        throw EXMLConfigError("XML file has wrong root element name");
    }
    if (!root)
        m_document->append_child(m_rootName.c_str());
}

void TXMLConfig::SetURL(const std::string& url)
{
    if (url != m_url)
        Load(url, false);
}

void TXMLConfig::Loaded()
{
    m_loading = false;
    if (!m_url.empty())
        Load(m_url, true);
}

void TXMLConfig::SetStartEmpty(bool value)
{
    if (value == m_startEmpty)
        return;
    m_startEmpty = value;
    if (!value && !m_modified)
        Load(m_url, true);
}

void TXMLConfig::SetRootName(const std::string& value)
{
    if (value == m_rootName)
        return;
    m_rootName = value;
    if (!m_document)
        return;
    pugi::xml_node oldRoot = m_document->document_element();
    pugi::xml_node newRoot =
        oldRoot ? m_document->insert_child_before(value.c_str(), oldRoot) : m_document->append_child(value.c_str());
    if (oldRoot) {
        // The root's attributes are values too (paths without "/").
        for (pugi::xml_attribute attribute : oldRoot.attributes())
            newRoot.append_copy(attribute);
        while (pugi::xml_node child = oldRoot.first_child())
            newRoot.append_move(child);
        m_document->remove_child(oldRoot);
    }
    m_modified = true;
}

int TZidariConfigEventList::Add(const TZidariConfigEvent& handler)
{
    m_items.push_back(handler);
    return Count() - 1;
}

int TZidariConfigEventList::Remove(const TZidariConfigEvent& handler)
{
    auto it = std::find(m_items.begin(), m_items.end(), handler);
    if (it == m_items.end())
        return -1;
    int index = static_cast<int>(it - m_items.begin());
    m_items.erase(it);
    return index;
}

void SetConfigKeyNames(TKeyToStrFunc keyToStr, TStrToKeyFunc strToKey)
{
    KeyToStrHook = keyToStr;
    StrToKeyHook = strToKey;
}

long double TZidariConfig::GetFloat(const std::string& path, long double defaultValue)
{
    long double value = 0;
    if (TryXMLTextToFloat(GetValue(path, FloatToStr(static_cast<double>(defaultValue))), value))
        return value;
    return defaultValue;
}

void TZidariConfig::SetDeleteFloat(const std::string& path, long double value, long double defaultValue)
{
    SetDeleteValue(path, FloatToStr(static_cast<double>(value)), FloatToStr(static_cast<double>(defaultValue)));
}

TKey TZidariConfig::GetKey(const std::string& path, TKey defaultValue)
{
    if (!KeyToStrHook || !StrToKeyHook)
        return defaultValue;
    return StrToKeyHook(GetValue(path, KeyToStrHook(defaultValue)), defaultValue);
}

void TZidariConfig::SetDeleteKey(const std::string& path, TKey value, TKey defaultValue)
{
    if (!KeyToStrHook)
        throw EInternalError("TZidariConfig.SetDeleteKey: key names are not installed");
    SetDeleteValue(path, KeyToStrHook(value), KeyToStrHook(defaultValue));
}

std::string TZidariConfig::GetURL(const std::string& path, bool emptyIfNoAttribute)
{
    std::string value = GetValue(path, std::string());
    if (!value.empty())
        return CombineURI(URL(), value);
    if (emptyIfNoAttribute)
        return std::string();
    throw EMissingAttribute(Format("Missing attribute \"%s\" in XML file", {path}));
}
