// Settings in an XML document addressed by slash-separated paths such as
// "sound/music/volume": every part but the last names an element, the last
// an attribute of the innermost element. A value set to its default is
// removed, so the file holds only what differs from the defaults.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EXMLConfigError, Exception);
ZIDARI_EXCEPTION_CLASS(EMissingAttribute, Exception);

class TXMLConfig {
public:
    // An in-memory configuration: no URL, an empty root element "CONFIG".
    TXMLConfig();
    // Flushes; a failure to write can only be reported as a warning here.
    virtual ~TXMLConfig();
    TXMLConfig(const TXMLConfig&) = delete;
    TXMLConfig& operator=(const TXMLConfig&) = delete;

    const std::string& URL() const { return m_url; }
    // Flushes the old document and loads the one at the URL (a new empty one
    // when the file does not exist or StartEmpty is set).
    void SetURL(const std::string& url);
    bool StartEmpty() const { return m_startEmpty; }
    void SetStartEmpty(bool value);
    // Path parts that are not XML names are escaped; without escaping such
    // a part is an error.
    bool UseEscaping() const { return m_useEscaping; }
    void SetUseEscaping(bool value) { m_useEscaping = value; }
    const std::string& RootName() const { return m_rootName; }
    // Renames the root element, keeping everything it holds.
    void SetRootName(const std::string& value);

    // While the properties are being given their stored values, setting the
    // URL does not load; Loaded then loads the URL that was set.
    void BeginLoading() { m_loading = true; }
    void Loaded();

    // Writes the document to the URL when there is one and it was modified.
    void Flush();
    bool Modified() const { return m_modified; }
    // Null after a failed load, until the next successful one.
    pugi::xml_document* Document() { return m_document.get(); }

    std::string GetValue(const std::string& path, const std::string& defaultValue);
    std::int32_t GetValueInt(const std::string& path, std::int32_t defaultValue);
    bool GetValueBool(const std::string& path, bool defaultValue);
    void SetValue(const std::string& path, const std::string& value);
    void SetValueInt(const std::string& path, std::int32_t value);
    void SetValueBool(const std::string& path, bool value);
    void SetDeleteValue(const std::string& path, const std::string& value, const std::string& defaultValue);
    void SetDeleteValueInt(const std::string& path, std::int32_t value, std::int32_t defaultValue);
    void SetDeleteValueBool(const std::string& path, bool value, bool defaultValue);
    void DeleteValue(const std::string& path);

private:
    struct TPath;

    void Load(const std::string& url, bool forced);
    TPath SplitPath(const std::string& path) const;
    std::string EscapePart(const std::string& part) const;
    pugi::xml_node Root();

    std::string m_url;
    bool m_startEmpty = false;
    bool m_useEscaping = true;
    std::string m_rootName = "CONFIG";
    std::unique_ptr<pugi::xml_document> m_document;
    bool m_modified = false;
    bool m_loading = false;
};

class TZidariConfig;

// A handler that loads settings from, or saves them into, the configuration:
// a function and the object it works for. Two handlers are equal when both
// are equal.
struct TZidariConfigEvent {
    void (*Code)(void* data, TZidariConfig& config) = nullptr;
    void* Data = nullptr;

    void operator()(TZidariConfig& config) const { Code(Data, config); }
    bool operator==(const TZidariConfigEvent& other) const = default;

    // The handler that calls object->Method(config).
    template <class T, void (T::*Method)(TZidariConfig&)> static TZidariConfigEvent Of(T* object)
    {
        TZidariConfigEvent event;
        event.Code = [](void* data, TZidariConfig& config) { (static_cast<T*>(data)->*Method)(config); };
        event.Data = object;
        return event;
    }
};

class TZidariConfigEventList {
public:
    // Appends the handler and returns its index.
    int Add(const TZidariConfigEvent& handler);
    // Deletes the first equal handler and returns its former index; -1 when
    // there is none.
    int Remove(const TZidariConfigEvent& handler);
    int Count() const { return static_cast<int>(m_items.size()); }
    const TZidariConfigEvent& operator[](int index) const { return m_items.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TZidariConfigEvent> m_items;
};

// Key numbers of the viewer's input layer (0 is no key).
using TKey = std::int32_t;
// The key-name conversions of the input layer, which lies above this one:
// it installs them when it starts. Without them GetKey gives the default and
// SetDeleteKey throws EInternalError.
using TKeyToStrFunc = std::string (*)(TKey key);
using TStrToKeyFunc = TKey (*)(const std::string& name, TKey defaultKey);
void SetConfigKeyNames(TKeyToStrFunc keyToStr, TStrToKeyFunc strToKey);

// The engine's configuration: typed values and the handlers through which
// engine components load and save their settings.
class TZidariConfig : public TXMLConfig {
public:
    TZidariConfigEventList OnLoad;
    TZidariConfigEventList OnSave;

    // Written in the general format with 15 significant digits and "."; a
    // value whose written form equals the default's is deleted.
    long double GetFloat(const std::string& path, long double defaultValue);
    void SetDeleteFloat(const std::string& path, long double value, long double defaultValue);
    // Keys are stored by their names.
    TKey GetKey(const std::string& path, TKey defaultValue);
    void SetDeleteKey(const std::string& path, TKey value, TKey defaultValue);
    // The value as a URL relative to the configuration's own URL. Empty
    // value: empty with emptyIfNoAttribute, else EMissingAttribute.
    std::string GetURL(const std::string& path, bool emptyIfNoAttribute = false);
};
