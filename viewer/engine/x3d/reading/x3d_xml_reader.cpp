#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/large_text_copy.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/reading/x3d_import_export.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_field_block.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"
#include "viewer/engine/x3d/reading/x3d_xml_numbers_read_ahead.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader_numbers.h"

#include <cstdio>
#include <memory>

namespace {

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

bool IsElement(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element;
}

std::string AttributeOrEmpty(const pugi::xml_node& element, const char* name)
{
    return element.attribute(name).value();
}

// --- the document head

TX3DVersionNumber ReadVersion(const pugi::xml_node& x3d)
{
    const pugi::xml_attribute attribute = x3d.attribute("version");
    if (!attribute) {
        VrmlX3DWarning(
            Format("Missing X3D version number, assuming %d.%d", {DefaultX3DVersion.Major, DefaultX3DVersion.Minor}));
        return DefaultX3DVersion;
    }
    int major = 0;
    int minor = 0;
    char rest = 0;
    if (std::sscanf(attribute.value(), "%d.%d%c", &major, &minor, &rest) != 2)
        throw EX3DXmlError(Format("Invalid X3D version number \"%s\"", {attribute.value()}));
    if (major < 3) {
        VrmlX3DWarning(Format("X3D version number too low (%d.%d)", {major, minor}));
        return DefaultX3DVersion;
    }
    return {major, minor};
}

void ParseHead(const pugi::xml_node& x3d, TX3DReaderNames& names, TX3DRootNode& root)
{
    const pugi::xml_attribute profile = x3d.attribute("profile");
    if (profile)
        root.ProfileName = profile.value();
    else
        VrmlX3DWarning("X3D \"profile\" attribute missing");

    const pugi::xml_node head = DOMGetChildElement(x3d, "head", false);
    if (!head)
        return;
    for (pugi::xml_node child = head.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const std::string_view name = child.name();
        if (name == "meta") {
            root.MetaValues.Add(AttributeOrEmpty(child, "name"), AttributeOrEmpty(child, "content"));
        } else if (name == "component") {
            if (!child.attribute("name")) {
                VrmlX3DWarning("X3D XML: <component> element without required \"name\" attribute");
                continue;
            }
            std::int32_t level = 1;
            if (const pugi::xml_attribute levelAttribute = child.attribute("level"))
                if (!TryXMLTextToInt(levelAttribute.value(), level))
                    throw EX3DXmlError(Format("Invalid component level \"%s\"", {levelAttribute.value()}));
            root.ComponentLevels.Add(child.attribute("name").value(), level);
        } else if (name == "unit") {
            const pugi::xml_attribute category = child.attribute("category");
            const pugi::xml_attribute unitName = child.attribute("name");
            const pugi::xml_attribute factorAttribute = child.attribute("conversionFactor");
            long double factor = 0;
            if (!category || !unitName || !factorAttribute) {
                OnWarning(wtMajor, "X3D", "Missing <unit> category");
                continue;
            }
            if (!TryXMLTextToFloat(factorAttribute.value(), factor))
                throw EX3DXmlError(Format("Invalid unit conversion factor \"%s\"", {factorAttribute.value()}));
            names.UnitConversion(category.value(), unitName.value(), factor);
        } else {
            VrmlX3DWarning(Format("X3D XML: unrecognized element \"%s\" in <head>", {name}));
        }
    }
    root.LengthScale = static_cast<float>(names.LengthConversionFactor);
}

// --- statements

// The item is appended before it parses: a failure fails the whole reading,
// and the item goes with the root (a Scene ended by nesting too deep takes
// back the declaration it was reading).
template <class TItem, class TList> TItem* AppendXmlItem(TList& list, std::int32_t position)
{
    auto* item = new TItem();
    item->SetPositionInParent(position);
    list.Add(item);
    return item;
}

template <class TDeclaration>
void ParseXmlDeclaration(const pugi::xml_node& element, TX3DReaderNames& names, TX3DFileItemList& list,
                         std::int32_t position)
{
    TDeclaration* declaration = AppendXmlItem<TDeclaration>(list, position);
    names.KeepAliveWhileReading(static_cast<TX3DPrototypeBase*>(declaration));
    declaration->ParseXml(element, names);
}

// The statements that stand alike at the top of a scene and in a node body;
// false when the element is none of them.
bool ParseXmlStatementItem(const pugi::xml_node& element, TX3DReaderNames& names, TX3DNode& owner,
                           std::int32_t position)
{
    const std::string_view name = element.name();
    if (name == "ProtoDeclare")
        ParseXmlDeclaration<TX3DPrototype>(element, names, owner.Prototypes(), position);
    else if (name == "ExternProtoDeclare")
        ParseXmlDeclaration<TX3DExternalPrototype>(element, names, owner.Prototypes(), position);
    else if (name == "ROUTE")
        AppendXmlItem<TX3DRoute>(owner.Routes(), position)->ParseXml(element, names);
    else if (name == "IMPORT")
        AppendXmlItem<TX3DImport>(owner.ImportItems(), position)->ParseXml(element, names);
    else if (name == "EXPORT")
        AppendXmlItem<TX3DExport>(owner.ExportItems(), position)->ParseXml(element, names);
    else
        return false;
    return true;
}

// --- node elements

// The node is named while its body is read: a USE inside it is a cycle.
void ParseXmlBodyOf(TX3DNode* node, const pugi::xml_node& element, TX3DReaderNames& names)
{
    if (!node->NodeName.empty())
        names.KeepAliveWhileReading(node);
    names.NodeNames().Bind(node, false);
    try {
        node->ParseNodeBodyXml(element, names);
    } catch (...) {
        if (node->NodeName.empty())
            delete node;
        throw;
    }
}

void ParseXmlFieldValue(TX3DNode& node, const pugi::xml_node& element, TX3DReaderNames& names, std::int32_t& position)
{
    const pugi::xml_attribute name = element.attribute("name");
    if (!name) {
        VrmlX3DWarning("X3D XML: missing \"name\" attribute for <fieldValue> element");
        return;
    }
    const std::int32_t index = node.Fields().IndexOfName(name.value());
    if (index < 0) {
        VrmlX3DWarning(Format("X3D XML: <fieldValue> element references unknown field name \"%s\"", {name.value()}));
        return;
    }
    TX3DField* field = node.Field(index);
    if (const pugi::xml_attribute value = element.attribute("value"))
        ParseXmlFieldAttribute(*field, value.value(), names);
    else
        field->ParseXmlElement(element, names);
    field->SetPositionInParent(position++);
}

TX3DNode* ParseXmlPrototypeInstance(const pugi::xml_node& element, const std::string& nodeName, TX3DReaderNames& names)
{
    // An instance of nothing known is one unknown node, as an unknown node type is:
    // the rest of the file still reads.
    const pugi::xml_attribute name = element.attribute("name");
    TX3DPrototypeBase* prototype = name ? names.PrototypeNames().Find(name.value()) : nullptr;
    if (!prototype) {
        VrmlX3DWarning(name ? Format("<ProtoInstance> specifies unknown prototype name \"%s\"", {name.value()})
                            : std::string("<ProtoInstance> doesn't specify \"name\" of the prototype"));
        TX3DNode* node = new TX3DUnknownNode(nodeName, names.BaseUrl, name ? name.value() : "ProtoInstance");
        // Where a prototype instance goes unless its element says otherwise.
        node->DefaultContainerField = "children";
        if (!nodeName.empty())
            names.KeepAliveWhileReading(node);
        return node;
    }

    // An external prototype that named a built-in node by URN makes a node of that class.
    auto* external = dynamic_cast<TX3DExternalPrototype*>(prototype);
    if (external && external->ReferencedClass) {
        TX3DNode* node = external->ReferencedClass->Create(nodeName, names.BaseUrl);
        ParseXmlBodyOf(node, element, names);
        return node;
    }

    TX3DPrototypeNode* node = TX3DPrototypeNode::CreatePrototypeNode(nodeName, names.BaseUrl, prototype);
    if (!nodeName.empty())
        names.KeepAliveWhileReading(node);
    names.NodeNames().Bind(node, false);
    try {
        std::int32_t position = 0;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (!IsElement(child))
                continue;
            const std::string_view childName = child.name();
            if (childName == "fieldValue") {
                ParseXmlFieldValue(*node, child, names, position);
                continue;
            }
            if (childName == "IS")
                ParseXmlIsElement(*node, child, position);
            else
                VrmlX3DWarning(Format("X3D XML: only <fieldValue> or <IS> elements expected in prototype "
                                      "instantiation, but \"%s\" found",
                                      {childName}));
            ++position;
        }
    } catch (...) {
        if (nodeName.empty())
            delete node;
        throw;
    }
    return InstantiateReadPrototypeNode(node, names, nodeName);
}

TX3DNode* ParseXmlNodeElement(const pugi::xml_node& element, const std::string& nodeName, TX3DReaderNames& names)
{
    const TX3DNodeNestingLevel level([](const std::string& message) { throw EX3DXmlNestingError(message); });
    const std::string typeName = element.name();
    TX3DNode* node;
    if (typeName == "ProtoInstance") {
        node = ParseXmlPrototypeInstance(element, nodeName, names);
    } else if (TX3DNodeClass nodeClass = NodesManagerInstance().NodeTypeNameToClass(typeName, names.Version)) {
        node = nodeClass->Create(nodeName, names.BaseUrl);
        ParseXmlBodyOf(node, element, names);
    } else {
        node = new TX3DUnknownNode(nodeName, names.BaseUrl, typeName);
        VrmlX3DWarning("Unknown X3D node type " + Quoted(typeName));
        if (!nodeName.empty())
            names.KeepAliveWhileReading(node);
    }
    names.NodeNames().Bind(node, true);
    return node;
}

TX3DNode* ParseXmlUse(const std::string& name, TX3DReaderNames& names, bool nilIfUnresolvedUse)
{
    bool finished = false;
    TX3DNode* node = names.NodeNames().Find(name, finished);
    std::string message;
    if (!node)
        message = Format("Incorrect USE clause: node name \"%s\" undefined", {name});
    else if (!finished)
        message = Format("Cycles in VRML/X3D graph: USE clause inside node \"%s\" refers to the same node", {name});
    if (message.empty())
        return node;
    if (!nilIfUnresolvedUse)
        throw EX3DXmlNotAllowedError(message);
    VrmlX3DWarning(message);
    return nullptr;
}

// A document type may declare entities, which are never expanded (nothing
// outside the document is opened): their references stay as written.
void WarnOfDeclaredEntities(std::string_view text)
{
    const std::size_t doctype = text.find("<!DOCTYPE");
    if (doctype == std::string_view::npos)
        return;
    const std::size_t root = text.find("<X3D", doctype);
    const std::size_t entity = text.find("<!ENTITY", doctype);
    if (entity != std::string_view::npos && (root == std::string_view::npos || entity < root))
        VrmlX3DWarning("X3D XML: entities declared in the document type are not expanded");
}

// A child node element goes to the field its containerField names, else to
// the child's default container field.
void ParseXmlChildNode(TX3DNode& parent, const pugi::xml_node& element, TX3DReaderNames& names, std::int32_t position)
{
    std::string containerField;
    TX3DNode* child = ParseXmlNode(element, containerField, names, true);
    if (!child)
        return;
    child->SetPositionInParent(position);
    std::int32_t index = parent.Fields().IndexOfName(containerField);
    if (index < 0 && containerField != child->DefaultContainerField && !child->DefaultContainerField.empty()) {
        index = parent.Fields().IndexOfName(child->DefaultContainerField);
        if (index >= 0)
            VrmlX3DWarning("X3D XML: containerField indicated unknown field name (" + Quoted(containerField)
                           + " by node " + Quoted(child->NodeTypeName()) + " inside node "
                           + Quoted(parent.NodeTypeName()) + "), using the default containerField value "
                           + Quoted(child->DefaultContainerField) + " succeded");
    }
    TX3DField* field = index >= 0 ? parent.Field(index) : nullptr;
    if (auto* single = dynamic_cast<TSFNode*>(field)) {
        if (single->Value())
            VrmlX3DWarning("X3D XML: More than one value specified for SFNode field " + single->NiceName());
        single->SetPositionInParent(position);
        single->SetValue(child);
        single->WarnIfChildNotAllowed(child);
    } else if (auto* multiple = dynamic_cast<TMFNode*>(field)) {
        multiple->SetPositionInParent(position);
        multiple->Add(child);
        multiple->WarnIfChildNotAllowed(child);
    } else {
        if (field)
            VrmlX3DWarning("X3D field " + Quoted(containerField)
                           + " is not SFNode or MFNode, but a node value (XML element) is specified");
        else
            VrmlX3DWarning("Unknown X3D field name (indicated by containerField value) " + Quoted(containerField)
                           + " by node " + Quoted(child->NodeTypeName()) + " inside node "
                           + Quoted(parent.NodeTypeName()));
        TX3DNode::FreeWhenUnreferenced(child);
    }
}

}  // namespace

TX3DNode* ParseXmlNode(const pugi::xml_node& element, std::string& containerField, TX3DReaderNames& names,
                       bool nilIfUnresolvedUse)
{
    TX3DNode* node;
    if (const pugi::xml_attribute use = element.attribute("USE"))
        node = ParseXmlUse(use.value(), names, nilIfUnresolvedUse);
    else
        node = ParseXmlNodeElement(element, AttributeOrEmpty(element, "DEF"), names);
    containerField = node ? node->DefaultContainerField.View() : std::string_view();
    if (const pugi::xml_attribute container = element.attribute("containerField"))
        containerField = container.value();
    return node;
}

void ParseXmlIsElement(TX3DNode& node, const pugi::xml_node& isElement, std::int32_t& position)
{
    for (pugi::xml_node child = isElement.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        if (std::string_view(child.name()) != "connect") {
            VrmlX3DWarning("Only <connect> elements are allowed inside <IS> element");
            continue;
        }
        const pugi::xml_attribute nodeField = child.attribute("nodeField");
        if (!nodeField) {
            VrmlX3DWarning("Missing \"nodeField\" inside <connect> element");
            continue;
        }
        const pugi::xml_attribute protoField = child.attribute("protoField");
        if (!protoField) {
            VrmlX3DWarning("Missing \"protoField\" inside <connect> element");
            continue;
        }
        TX3DFieldOrEvent* item = node.FindFieldOrEvent(nodeField.value());
        if (!item) {
            VrmlX3DWarning(Format("<connect> element \"nodeField\" doesn't indicate any known field/event name: \"%s\"",
                                  {nodeField.value()}));
            continue;
        }
        item->AddIsClauseName(protoField.value());
        item->SetPositionInParent(position++);
    }
}

TX3DRootNode* ParseXmlScene(const pugi::xml_node& element, bool isFileTop, const pugi::xml_node& x3dElement,
                            TX3DReaderNames& names)
{
    auto root = std::make_unique<TX3DRootNode>("", names.BaseUrl);
    root->VersionForced = true;
    root->ForcedVersion = names.Version;
    if (isFileTop)
        ParseHead(x3dElement, names, *root);

    std::int32_t position = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const std::int32_t declarations = root->Prototypes().Count();
        try {
            if (!ParseXmlStatementItem(child, names, *root, position)) {
                std::string containerField;
                // A USE of no node is left out with a warning, as inside nodes.
                TX3DNode* node = ParseXmlNode(child, containerField, names, true);
                if (!node) {
                    ++position;
                    continue;
                }
                node->SetPositionInParent(position);
                root->FdChildren->Add(node);
                if (isFileTop)
                    root->CheckTopLevelNode(node);
            }
        } catch (const EX3DXmlNestingError& e) {
            // As the classic reader ends at its first error: what came
            // before stays, the statement too deep and the rest are skipped.
            if (!isFileTop)
                throw;
            // A declaration too deep is no declaration.
            TX3DFileItemList& prototypes = root->Prototypes();
            while (prototypes.Count() > declarations)
                static_cast<TX3DPrototypeBase*>(prototypes.Extract(prototypes.Count() - 1))->ReleaseByOwner();
            VrmlX3DWarning("Error when reading, will skip the rest of X3D file: " + e.Message());
            break;
        }
        ++position;
    }
    return root.release();
}

TX3DRootNode* LoadX3DXmlDocument(std::string_view text, const std::string& baseUrl)
{
    const std::string absoluteBase = AbsoluteURI(baseUrl);
    // A file and the files its external prototypes load share one expansion budget.
    const TX3DExpansionLimits limits;
    const TX3DNodeFieldBlock::TSharedSlabs slabs;
    // pugixml parses a copy where it lies; the copy outlives the document.
    TLargeTextCopy copy(text);
    const std::unique_ptr<pugi::xml_document> document = ReadXMLTextInPlace(copy.Data(), copy.Size(), absoluteBase);
    WarnOfDeclaredEntities(text);
    const pugi::xml_node x3d = document->document_element();
    Check(std::string_view(x3d.name()) == "X3D", "Root element of X3D file must be <X3D>");
    const TX3DVersionNumber version = ReadVersion(x3d);
    const pugi::xml_node scene = DOMGetChildElement(x3d, "Scene", true);
    // The long number lists are scanned on all cores before the walk reads them.
    const TXmlNumbersReadAhead readAhead(scene);
    const TXmlNumbersReadAhead::TScope readAheadScope(readAhead);

    // Declared before the root, so that on an error the graph goes first and
    // the nodes the names kept alive are released after it.
    TX3DReaderNames names(true, absoluteBase, version);
    std::unique_ptr<TX3DRootNode> root(ParseXmlScene(scene, true, x3d, names));
    names.HandOverNames(root->DeclaredPrototypeNames, root->ExportedNodeNames);
    return root.release();
}

namespace {
constexpr std::int64_t XmlHeadSize = 4096;
}  // namespace

TX3DRootNode* LoadX3DXmlFromUrl(const std::string& url, bool gzipped)
{
    std::string text;
    {
        std::unique_ptr<TStream> stream = Download(url, (gzipped ? soGzip : 0) | soText);
        // XML starts with "<" (after a byte order mark and blanks): a file of
        // another kind is refused before the rest of it is read.
        text.resize(XmlHeadSize);
        text.resize(static_cast<std::size_t>(std::max<std::int64_t>(stream->Read(text.data(), XmlHeadSize), 0)));
        std::string_view head(text);
        if (head.substr(0, 3) == "\xEF\xBB\xBF")
            head.remove_prefix(3);
        const std::size_t first = head.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos && head[first] != '<')
            throw EXMLReadError(Format("File \"%s\" is no XML file: it does not start with \"<\"", {URIDisplay(url)}));
        text += ReadGrowingStreamToString(*stream);
    }
    return LoadX3DXmlDocument(text, url);
}

// ---------------------------------------------------------------------------
// The XML body of a node

void TX3DNode::ParseNodeBodyXml(const pugi::xml_node& element, TX3DReaderNames& reader)
{
    std::int32_t position = 0;
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (name == "containerField" || name == "DEF")
            continue;
        TX3DField* field = FindField(name);
        if (!field) {
            VrmlX3DWarning("Unknown X3D field name (unhandled X3D XML attribute) " + Quoted(name) + " in node "
                           + Quoted(NodeTypeName()));
            continue;
        }
        ParseXmlFieldAttribute(*field, attribute.value(), reader);
        field->SetPositionInParent(position++);
    }

    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling(), ++position) {
        if (!IsElement(child)) {
            // Only elements take positions.
            --position;
            continue;
        }
        const std::string_view name = child.name();
        if (ParseXmlStatementItem(child, reader, *this, position))
            continue;
        if (name == "IS") {
            std::int32_t isPosition = position;
            ParseXmlIsElement(*this, child, isPosition);
            continue;
        }
        if (name == "field") {
            auto declaration = std::make_unique<TX3DInterfaceDeclaration>(this);
            if (!declaration->ParseXmlOrWarn(child, reader, true)) {
                --position;
                continue;
            }
            declaration->SetPositionInParent(position);
            if (!DeclarationAccessTypes().Contains(declaration->AccessType())) {
                VrmlX3DWarning("X3D XML: specified <field> inside node, but this node doesn't allow interface "
                               "declaration with such accessType");
                continue;
            }
            if (!DeclaresNewName(*declaration)) {
                --position;
                continue;
            }
            TX3DInterfaceDeclaration* added = declaration.release();
            InterfaceDeclarations()->Add(added);
            InterfaceDeclarationAdded(added);
            continue;
        }
        ParseXmlChildNode(*this, child, reader, position);
    }

    std::string cdata;
    bool anyCData = false;
    TXMLCDataIterator sections(element);
    while (sections.GetNext()) {
        cdata += sections.Current();
        anyCData = true;
    }
    if (anyCData) {
        if (TMFString* field = CDataField())
            field->Items().Add(cdata);
        else
            VrmlX3DWarning(
                Format("VRML/X3D node %s doesn't allow CDATA section, but it's specified", {NodeTypeName()}));
    }
    ParseAfter(reader);
}
