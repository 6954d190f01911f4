#include "viewer/engine/base/xml_utils.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"

#include <charconv>
#include <limits>
#include <sstream>

namespace {

std::string NameText(std::string_view name)
{
    return std::string(name);
}

}  // namespace

bool TryXMLTextToInt(std::string_view text, std::int32_t& value)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    std::int64_t result = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
        if (result > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<std::int32_t>::max() || result < std::numeric_limits<std::int32_t>::min())
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

bool TryXMLTextToFloat(std::string_view text, long double& value)
{
    std::string_view number = text;
    // from_chars takes no "+", the class library's conversion does.
    if (!number.empty() && number[0] == '+') {
        number.remove_prefix(1);
        if (!number.empty() && number[0] == '-')
            return false;
    }
    if (number.empty())
        return false;
    long double result = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    if (error != std::errc() || end != number.data() + number.size())
        return false;
    value = result;
    return true;
}

bool DOMGetAttribute(const pugi::xml_node& element, std::string_view name, std::string& value)
{
    pugi::xml_attribute attribute = element.attribute(NameText(name).c_str());
    if (!attribute)
        return false;
    value = attribute.value();
    return true;
}

bool DOMGetIntegerAttribute(const pugi::xml_node& element, std::string_view name, std::int32_t& value)
{
    std::string text;
    if (!DOMGetAttribute(element, name, text))
        return false;
    if (!TryXMLTextToInt(text, value))
        throw EConvertError("\"" + text + "\" is an invalid integer");
    return true;
}

bool DOMGetSingleAttribute(const pugi::xml_node& element, std::string_view name, float& value)
{
    long double result = 0;
    if (!DOMGetFloatAttribute(element, name, result))
        return false;
    value = static_cast<float>(result);
    return true;
}

bool DOMGetFloatAttribute(const pugi::xml_node& element, std::string_view name, long double& value)
{
    std::string text;
    if (!DOMGetAttribute(element, name, text))
        return false;
    if (!TryXMLTextToFloat(text, value))
        throw EConvertError("\"" + text + "\" is an invalid float");
    return true;
}

pugi::xml_node DOMGetChildElement(const pugi::xml_node& element, std::string_view childName, bool raiseOnError)
{
    pugi::xml_node result;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || childName != child.name())
            continue;
        if (result) {
            if (raiseOnError)
                throw EDOMChildElementError("Child \"" + NameText(childName) + "\" occurs more than once");
            return pugi::xml_node();
        }
        result = child;
    }
    if (!result && raiseOnError)
        throw EDOMChildElementError("Child \"" + NameText(childName) + "\" not found");
    return result;
}

std::string DOMGetTextData(const pugi::xml_node& element)
{
    std::string result;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            throw Exception(std::string("Child elements not allowed within element <") + element.name() + ">");
        if (child.type() == pugi::node_pcdata)
            result += child.value();
    }
    return result;
}

TXMLElementIterator::TXMLElementIterator(const pugi::xml_node& parent) : m_parent(parent) { }

bool TXMLElementIterator::GetNext()
{
    if (!m_started) {
        m_started = true;
        m_next = m_parent.first_child();
    }
    while (m_next) {
        pugi::xml_node child = m_next;
        m_next = m_next.next_sibling();
        if (child.type() == pugi::node_element) {
            m_current = child;
            return true;
        }
    }
    return false;
}

TXMLElementFilteringIterator::TXMLElementFilteringIterator(const pugi::xml_node& parent, std::string_view tagName)
    : TXMLElementIterator(parent), m_tagName(tagName)
{
}

bool TXMLElementFilteringIterator::GetNext()
{
    while (TXMLElementIterator::GetNext())
        if (m_tagName == Current().name())
            return true;
    return false;
}

TXMLCDataIterator::TXMLCDataIterator(const pugi::xml_node& element) : m_element(element) { }

bool TXMLCDataIterator::GetNext()
{
    if (!m_started) {
        m_started = true;
        m_next = m_element.first_child();
    }
    while (m_next) {
        pugi::xml_node child = m_next;
        m_next = m_next.next_sibling();
        if (child.type() == pugi::node_cdata) {
            m_current = child.value();
            return true;
        }
    }
    return false;
}

namespace {

// No document type declaration is read (pugixml skips it without looking
// inside), so no external entity or DTD is ever fetched.
constexpr unsigned XMLParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

void CheckXMLParsed(const pugi::xml_parse_result& result, const std::string& sourceName)
{
    if (!result)
        throw EXMLReadError(Format("Error reading XML from \"%s\": %s (at byte %d)",
                                   {sourceName, result.description(), static_cast<long long>(result.offset)}));
}

}  // namespace

std::unique_ptr<pugi::xml_document> ReadXMLText(std::string_view text, const std::string& sourceName)
{
    auto document = std::make_unique<pugi::xml_document>();
    CheckXMLParsed(document->load_buffer(text.data(), text.size(), XMLParseOptions, pugi::encoding_auto), sourceName);
    return document;
}

std::unique_ptr<pugi::xml_document> ReadXMLTextInPlace(char* text, std::size_t size, const std::string& sourceName)
{
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer_inplace(text, size, XMLParseOptions, pugi::encoding_auto);
    if (!result && result.status == pugi::status_end_element_mismatch && std::size_t(result.offset) + 1 >= size
        && document->document_element()) {
        OnWarning(
            wtMajor, "XML",
            Format("XML of \"%s\" ends before its elements are closed: the elements read are used", {sourceName}));
        return document;
    }
    CheckXMLParsed(result, sourceName);
    return document;
}

void URLReadXML(std::unique_ptr<pugi::xml_document>& document, const std::string& url)
{
    document.reset();
    std::unique_ptr<TStream> stream = Download(url, soText);
    std::string text = ReadGrowingStreamToString(*stream);
    stream.reset();
    document = ReadXMLText(text, url);
}

namespace {

std::string UTF8Text(const pugi::xml_document& document)
{
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

// The encoding in which the reader takes the text, as it decides it by the
// start alone (a byte order mark, the encoding its declaration names).
pugi::xml_encoding EncodingReadFrom(const std::string& text)
{
    const std::size_t declarationEnd = text.find("?>");
    pugi::xml_document start;
    return start
        .load_buffer(text.data(), declarationEnd == std::string::npos ? text.size() : declarationEnd + 2,
                     XMLParseOptions, pugi::encoding_auto)
        .encoding;
}

// The document as UTF-8 text that reads again as UTF-8. A declaration that
// names another encoding (ISO-8859-1, say) is made to name UTF-8, or the next
// read garbles every non-ASCII character. One whose encoding the reader finds
// elsewhere (in an attribute that only ends in "encoding", before the
// encoding or without one) gets its encoding after the version, or first.
std::string UTF8TextReadAsWritten(const pugi::xml_document& document)
{
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        return UTF8Text(document);
    const pugi::xml_attribute declared = declaration.attribute("encoding");
    if (!declared || std::string_view(declared.value()) == "UTF-8") {
        std::string text = UTF8Text(document);
        if (EncodingReadFrom(text) == pugi::encoding_utf8)
            return text;
    }
    pugi::xml_document copy;
    copy.reset(document);
    pugi::xml_node own = copy.first_child();
    if (pugi::xml_attribute encoding = own.attribute("encoding")) {
        encoding.set_value("UTF-8");
        std::string text = UTF8Text(copy);
        if (EncodingReadFrom(text) == pugi::encoding_utf8)
            return text;
        own.remove_attribute(encoding);
    }
    const pugi::xml_attribute first = own.first_attribute();
    pugi::xml_attribute encoding = first && std::string_view(first.name()) == "version"
        ? own.insert_attribute_after("encoding", first)
        : own.prepend_attribute("encoding");
    encoding.set_value("UTF-8");
    return UTF8Text(copy);
}

}  // namespace

void URLWriteXML(const pugi::xml_document& document, const std::string& url)
{
    const std::string text = UTF8TextReadAsWritten(document);
    std::unique_ptr<TStream> stream = URLSaveStream(url);
    stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}
