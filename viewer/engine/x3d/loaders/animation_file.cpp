#include "viewer/engine/x3d/loaders/animation_file.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"

#include <memory>
#include <string_view>

namespace {

// "true" / "false" in any letter case, or an integer (non-zero is true).
bool TextToBool(const std::string& text)
{
    if (SameTextAscii(text, "true"))
        return true;
    if (SameTextAscii(text, "false"))
        return false;
    std::int32_t number = 0;
    if (TryStrToInt(text, number))
        return number != 0;
    throw EConvertError("\"" + text + "\" is not a valid boolean value");
}

}  // namespace

void ReadTanimElement(const pugi::xml_node& element, const std::string& baseUrl, std::vector<std::string>& modelUrls,
                      TSingleList& times, TTanimSettings& settings)
{
    Check(std::string_view(element.name()) == "animation", "Root node of an animation XML file must be <animation>");
    settings = TTanimSettings();
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string name = attribute.name();
        const std::string value = attribute.value();
        if (name == "scenes_per_time")
            settings.ScenesPerTime = StrToInt(value);
        else if (name == "equality_epsilon")
            settings.EqualityEpsilon = float(StrToFloat(value));
        else if (name == "loop")
            settings.TimeLoop = TextToBool(value);
        else if (name == "backwards")
            settings.TimeBackwards = TextToBool(value);
        else if (name != "optimization")
            throw Exception("Unknown attribute of <animation> element: \"" + name + "\"");
    }

    TXMLElementIterator children(element);
    while (children.GetNext()) {
        const pugi::xml_node& frame = children.Current();
        Check(std::string_view(frame.name()) == "frame", "Each child of <animation> element must be a <frame> element");
        std::string text;
        if (!DOMGetAttribute(frame, "time", text))
            throw Exception("<frame> element must have a \"time\" attribute");
        const float time = float(StrToFloat(text));
        std::string frameUrl;
        if (!DOMGetAttribute(frame, "url", frameUrl) && !DOMGetAttribute(frame, "file_name", frameUrl))
            throw Exception("<frame> element must have an \"url\" (or deprecated \"file_name\") attribute");
        if (times.Count() > 0 && !(times.Items(times.Count() - 1) < time))
            throw Exception("Frames within <animation> element must be specified in increasing time order");
        modelUrls.push_back(CombineURI(baseUrl, frameUrl));
        times.Add(time);
    }
    if (modelUrls.empty())
        throw Exception("At least one <frame> is required within <animation> element");
}

void LoadTanimFile(const std::string& url, std::vector<std::string>& modelUrls, TSingleList& times,
                   std::int32_t& scenesPerTime, float& equalityEpsilon, bool& timeLoop, bool& timeBackwards)
{
    std::unique_ptr<pugi::xml_document> document;
    URLReadXML(document, url);
    TTanimSettings settings;
    ReadTanimElement(document->document_element(), AbsoluteURI(url), modelUrls, times, settings);
    scenesPerTime = settings.ScenesPerTime;
    equalityEpsilon = settings.EqualityEpsilon;
    timeLoop = settings.TimeLoop;
    timeBackwards = settings.TimeBackwards;
}
