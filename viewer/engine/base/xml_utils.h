// The small layer every XML reader of the engine uses over the DOM
// (pugixml): typed attribute access that reports absence instead of failing,
// one child element by name, the text of an element, iterators over child
// elements and CDATA sections, and reading and writing a document at a URL.
// Names and values are UTF-8 on both sides; nothing is converted.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

ZIDARI_EXCEPTION_CLASS(EDOMChildElementError, Exception);
// The XML text could not be parsed.
ZIDARI_EXCEPTION_CLASS(EXMLReadError, Exception);

// True and the value when the element has an attribute of that name (exact,
// case-sensitive); false with the value untouched when not.
bool DOMGetAttribute(const pugi::xml_node& element, std::string_view name, std::string& value);
// The same with the text converted ("." as decimal separator); a present
// attribute that is not a number throws EConvertError.
bool DOMGetIntegerAttribute(const pugi::xml_node& element, std::string_view name, std::int32_t& value);
bool DOMGetSingleAttribute(const pugi::xml_node& element, std::string_view name, float& value);
bool DOMGetFloatAttribute(const pugi::xml_node& element, std::string_view name, long double& value);

// The one child element of that name (exact). Missing or repeated: with
// raiseOnError EDOMChildElementError, else a null node.
pugi::xml_node DOMGetChildElement(const pugi::xml_node& element, std::string_view childName, bool raiseOnError);

// The element's text children joined; CDATA sections, comments and
// processing instructions are skipped; a child element throws Exception.
std::string DOMGetTextData(const pugi::xml_node& element);

// The child elements of a parent, in order: call GetNext until it returns
// false and use Current after each true result.
class TXMLElementIterator {
public:
    explicit TXMLElementIterator(const pugi::xml_node& parent);
    virtual ~TXMLElementIterator() = default;
    virtual bool GetNext();
    const pugi::xml_node& Current() const { return m_current; }

private:
    pugi::xml_node m_parent;
    pugi::xml_node m_next;  // the child to look at next
    bool m_started = false;
    pugi::xml_node m_current;
};

// Only the child elements with the tag name (exact).
class TXMLElementFilteringIterator : public TXMLElementIterator {
public:
    TXMLElementFilteringIterator(const pugi::xml_node& parent, std::string_view tagName);
    bool GetNext() override;

private:
    std::string m_tagName;
};

// The texts of the CDATA sections among an element's children.
class TXMLCDataIterator {
public:
    explicit TXMLCDataIterator(const pugi::xml_node& element);
    bool GetNext();
    const std::string& Current() const { return m_current; }

private:
    pugi::xml_node m_element;
    pugi::xml_node m_next;
    bool m_started = false;
    std::string m_current;
};

// Reads the document at the URL (Download without options). The document is
// null on entry and stays null when reading fails; the caller owns it.
// Document type declarations are skipped and no entity other than the
// predefined ones and character references is expanded.
void URLReadXML(std::unique_ptr<pugi::xml_document>& document, const std::string& url);
// Parses XML text the same way; used by URLReadXML.
std::unique_ptr<pugi::xml_document> ReadXMLText(std::string_view text, const std::string& sourceName);
// The same, parsing the text where it lies (pugixml changes it); the text
// must outlive the document. A text that ends before its elements are
// closed (a file cut short) is a warning, and the elements read are kept.
std::unique_ptr<pugi::xml_document> ReadXMLTextInPlace(char* text, std::size_t size, const std::string& sourceName);
// Writes the document to the URL (URLSaveStream without options), UTF-8,
// indented by two spaces.
void URLWriteXML(const pugi::xml_document& document, const std::string& url);

// The conversions of attribute text: an optional sign and decimal digits for
// integers (32-bit range), the C form of reals; the whole text must convert.
bool TryXMLTextToInt(std::string_view text, std::int32_t& value);
bool TryXMLTextToFloat(std::string_view text, long double& value);
