#include "viewer/engine/x3d/reading/x3d_interfaces.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"

#include <memory>
#include <string_view>

namespace {

// By access type: input-only, output-only, initialize-only, input-output.
constexpr const char* Vrml97AccessTypeWords[] = {"eventIn", "eventOut", "field", "exposedField"};
constexpr const char* X3DAccessTypeWords[] = {"inputOnly", "outputOnly", "initializeOnly", "inputOutput"};

constexpr const char* NoItemMessage = "interface declaration but no Field or Event";

// The characters of a name in the X3D encodings: none of the separators, a
// digit or sign only after the first.
bool IsX3DName(std::string_view name)
{
    if (name.empty() || name.front() == '+' || name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= 32 || std::string_view("\"#',.[\\]{}").find(c) != std::string_view::npos)
            return false;
    return true;
}

bool AccessTypeOfKeyword(const TX3DLexer& lexer, TX3DAccessType& accessType)
{
    if (lexer.TokenKind() != tkKeyword)
        return false;
    switch (lexer.TokenKeywordId()) {
    case vkEventIn:
    case vkInputOnly: accessType = atInputOnly; return true;
    case vkEventOut:
    case vkOutputOnly: accessType = atOutputOnly; return true;
    case vkField:
    case vkInitializeOnly: accessType = atInitializeOnly; return true;
    case vkExposedField:
    case vkInputOutput: accessType = atInputOutput; return true;
    default: return false;
    }
}

// The X3D words in XML and in X3D classic files, the VRML 97 ones before.
bool WritesX3DWords(const TX3DWriter& writer)
{
    return writer.Encoding() == TX3DEncoding::xeXml || writer.Version().Major >= 3;
}

}  // namespace

const char* InterfaceDeclarationKeyword(TX3DAccessType accessType, bool x3dWords)
{
    return x3dWords ? X3DAccessTypeWords[accessType] : Vrml97AccessTypeWords[accessType];
}

namespace {

std::string NoAccessKeywordMessage(const std::string& found)
{
    return Format("Expected interface declaration (for VRML 2.0: eventIn, eventOut, field or exposedField keyword; "
                  "for X3D: inputOnly, outputOnly, initializeOnly or inputOutput keyword) but found %s",
                  {found});
}

// Passes over a declaration that could not be read, up to the next item.
// On the way, a word followed by a field type is the misspelt access word
// of a declaration of its own: its warning joins the misspelt ones.
void PassOverFailedDeclaration(TX3DLexer& lexer, std::int32_t itemNesting, const std::function<bool()>& startsItem,
                               std::vector<std::string>& misspelt)
{
    std::string word, wordAt;
    bool declaredNameFollows = false;
    for (bool failedToken = true; lexer.TokenKind() != tkEndOfStream; lexer.NextToken(), failedToken = false) {
        const std::int32_t nesting = lexer.TokenNesting();
        if (nesting < itemNesting || (nesting == itemNesting && startsItem()))
            return;
        const bool wordOfTheItem = nesting == itemNesting && lexer.TokenKind() == tkName;
        if (wordOfTheItem && !word.empty() && FieldsManagerInstance().X3DTypeToClass(lexer.TokenNameText())) {
            misspelt.push_back(wordAt + NoAccessKeywordMessage(word));
            word.clear();
            declaredNameFollows = true;
            continue;
        }
        word.clear();
        if (wordOfTheItem && !failedToken && !declaredNameFollows) {
            word = lexer.DescribeToken();
            wordAt = EX3DParserError::MessagePrefix(lexer);
        }
        declaredNameFollows = false;
    }
}

}  // namespace

bool IsInterfaceDeclarationKeyword(const TX3DLexer& lexer)
{
    TX3DAccessType ignored;
    return AccessTypeOfKeyword(lexer, ignored);
}

// ---------------------------------------------------------------------------
// TX3DInterfaceDeclaration

TX3DInterfaceDeclaration::~TX3DInterfaceDeclaration()
{
    SetFieldOrEvent(nullptr);
}

void TX3DInterfaceDeclaration::SetFieldOrEvent(TX3DFieldOrEvent* item)
{
    if (item != FieldOrEvent)
        delete FieldOrEvent;
    FieldOrEvent = item;
    Field = dynamic_cast<TX3DField*>(item);
    Event = Field ? nullptr : dynamic_cast<TX3DEvent*>(item);
}

TX3DAccessType TX3DInterfaceDeclaration::AccessType() const
{
    if (Event)
        return Event->InEvent() ? atInputOnly : atOutputOnly;
    if (Field && Field->Exposed())
        return atInputOutput;
    return atInitializeOnly;
}

void TX3DInterfaceDeclaration::CreateItem(TX3DAccessType accessType, TX3DFieldClass fieldClass, const std::string& name)
{
    if (accessType == atInputOnly || accessType == atOutputOnly)
        SetFieldOrEvent(fieldClass->CreateEvent(ParentNode, name, accessType == atInputOnly));
    else
        SetFieldOrEvent(fieldClass->CreateUndefined(ParentNode, name, accessType == atInputOutput));
    // Marked at once, so that the item is known as the declaration's also
    // when reading its value fails.
    FieldOrEvent->SetParentInterfaceDeclaration(this);
}

void TX3DInterfaceDeclaration::Parse(TX3DLexer& lexer, TX3DReaderNames& reader, bool fieldValue, bool isClauseAllowed)
{
    SetFieldOrEvent(nullptr);

    TX3DAccessType accessType;
    if (!AccessTypeOfKeyword(lexer, accessType))
        throw EX3DParserError(lexer, NoAccessKeywordMessage(lexer.DescribeToken()));

    lexer.NextToken();
    lexer.RequireToken(tkName, "field type (for interface declaration)");
    const TX3DFieldClass fieldClass = FieldsManagerInstance().X3DTypeToClass(lexer.TokenNameText());
    if (!fieldClass)
        throw EX3DParserError(
            lexer, Format("Expected field type name (like SFVec2f etc.) but found %s", {lexer.DescribeToken()}));

    lexer.NextToken();
    lexer.RequireToken(tkName, "name (for interface declaration)");
    const std::string name = lexer.TokenNameText();

    CreateItem(accessType, fieldClass, name);
    lexer.NextToken();

    if (Field) {
        if (fieldValue)
            Field->Parse(lexer, reader, isClauseAllowed);
        else if (isClauseAllowed)
            Field->ParseIsClause(lexer);
    } else if (isClauseAllowed) {
        Event->ParseIsClause(lexer);
    }
}

void TX3DInterfaceDeclaration::ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader, bool fieldValue)
{
    SetFieldOrEvent(nullptr);

    const pugi::xml_attribute accessAttribute = element.attribute("accessType");
    if (!accessAttribute)
        throw EX3DXmlError("Missing access type in X3D interface declaration");
    const std::string_view accessText = accessAttribute.value();
    int accessIndex = 0;
    while (accessIndex < 4 && accessText != X3DAccessTypeWords[accessIndex])
        ++accessIndex;
    if (accessIndex == 4)
        throw EX3DXmlError(Format("Access type \"%s\" unknown", {accessText}));

    const pugi::xml_attribute typeAttribute = element.attribute("type");
    if (!typeAttribute)
        throw EX3DXmlError("Missing field type in X3D interface declaration");
    const TX3DFieldClass fieldClass = FieldsManagerInstance().X3DTypeToClass(typeAttribute.value());
    if (!fieldClass)
        throw EX3DXmlError(Format("Field type \"%s\" unknown", {typeAttribute.value()}));

    const pugi::xml_attribute nameAttribute = element.attribute("name");
    if (!nameAttribute)
        throw EX3DXmlError("Missing name in X3D interface declaration");
    // A name no route or IS could ever refer to.
    if (!IsX3DName(nameAttribute.value()))
        throw EX3DXmlError(Format("Invalid name \"%s\" in X3D interface declaration", {nameAttribute.value()}));

    CreateItem(static_cast<TX3DAccessType>(accessIndex), fieldClass, nameAttribute.value());

    const pugi::xml_attribute valueAttribute = element.attribute("value");
    if (Event && (valueAttribute || element.find_child([](const pugi::xml_node& child) {
            return child.type() == pugi::node_element;
        })))
        VrmlX3DWarning(Format("X3D XML: %s \"%s\" cannot have a value, it is ignored",
                              {X3DAccessTypeWords[accessIndex], nameAttribute.value()}));
    if (Field && fieldValue) {
        if (valueAttribute)
            Field->ParseXmlAttribute(valueAttribute.value(), reader);
        else
            Field->ParseXmlElement(element, reader);
    }
}

bool TX3DInterfaceDeclaration::ParseOrPassOver(TX3DLexer& lexer, TX3DReaderNames& reader, bool fieldValue,
                                               bool isClauseAllowed, const std::function<bool()>& startsItem)
{
    const std::int32_t nesting = lexer.TokenNesting();
    const std::int64_t start = lexer.Position();
    try {
        Parse(lexer, reader, fieldValue, isClauseAllowed);
    } catch (const EX3DClassicReadError& e) {
        SetFieldOrEvent(nullptr);
        std::vector<std::string> misspelt;
        if (lexer.TokenKind() != tkEndOfStream)
            PassOverFailedDeclaration(lexer, nesting, startsItem, misspelt);
        // Nothing to pass over (a brace where the list should end) is no
        // declaration at all: the reading cannot go on.
        if (lexer.TokenKind() == tkEndOfStream || lexer.Position() == start)
            throw;
        VrmlX3DWarning(e.Message());
        for (const std::string& warning : misspelt)
            VrmlX3DWarning(warning);
        return false;
    }
    if (Event && lexer.TokenKind() != tkEndOfStream && lexer.TokenNesting() == nesting && !startsItem()) {
        VrmlX3DWarning(Format("%s \"%s\" cannot have a value, it is ignored",
                              {InterfaceDeclarationKeyword(AccessType(), lexer.MajorVersion() >= 3), Event->Name()}));
        PassOverFailedItem(lexer, nesting, startsItem);
    }
    return true;
}

bool TX3DInterfaceDeclaration::ParseXmlOrWarn(const pugi::xml_node& element, TX3DReaderNames& reader, bool fieldValue)
{
    try {
        ParseXml(element, reader, fieldValue);
        return true;
    } catch (const EX3DXmlError& e) {
        VrmlX3DWarning(e.what());
        SetFieldOrEvent(nullptr);
        return false;
    }
}

TX3DFieldOrEvent& TX3DInterfaceDeclaration::RequireItem() const
{
    if (!FieldOrEvent)
        throw EInternalError(NoItemMessage);
    return *FieldOrEvent;
}

TX3DFieldOrEvent* TX3DInterfaceDeclaration::CopyFieldOrEvent(TX3DNode* newParentNode) const
{
    if (Field) {
        std::unique_ptr<TX3DField> copy(
            Field->FieldClass()->CreateUndefined(newParentNode, Field->Name(), Field->Exposed()));
        copy->Assign(*Field);
        copy->AssignDefaultValueFromValue();
        copy->SetParentInterfaceDeclaration(nullptr);
        return copy.release();
    }
    if (Event) {
        std::unique_ptr<TX3DEvent> copy(
            Event->FieldClass()->CreateEvent(newParentNode, Event->Name(), Event->InEvent()));
        copy->Assign(*Event);
        copy->SetParentInterfaceDeclaration(nullptr);
        return copy.release();
    }
    throw EInternalError(NoItemMessage);
}

void TX3DInterfaceDeclaration::AddFieldOrEvent(TX3DNode* node) const
{
    // An empty declaration would put a null entry among the node's events.
    RequireItem();
    if (Field)
        node->Fields().Add(Field);
    else
        node->Events().Add(Event);
}

void TX3DInterfaceDeclaration::AddFieldOrEventCopy(TX3DNode* node) const
{
    TX3DFieldOrEvent* copy = CopyFieldOrEvent(node);
    if (auto* field = dynamic_cast<TX3DField*>(copy))
        node->Fields().Add(field);
    else
        node->Events().Add(static_cast<TX3DEvent*>(copy));
}

TX3DInterfaceDeclaration* TX3DInterfaceDeclaration::DeepCopy(TX3DNode* newParentNode,
                                                             TX3DNodeDeepCopyState& /*copyState*/) const
{
    auto result = std::make_unique<TX3DInterfaceDeclaration>(newParentNode);
    // The copied node writes its declarations back in the order of the original.
    result->SetPositionInParent(PositionInParent());
    result->SetFieldOrEvent(CopyFieldOrEvent(newParentNode));
    result->FieldOrEvent->SetParentInterfaceDeclaration(result.get());
    return result.release();
}

// ---------------------------------------------------------------------------
// Saving

void TX3DInterfaceDeclaration::IDeclSaveToStream(TX3DWriter& writer, bool fieldValue) const
{
    RequireItem();
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic: SaveClassic(writer, fieldValue); break;
    case TX3DEncoding::xeXml: SaveXml(writer, fieldValue); break;
    default: throw EInternalError("TX3DInterfaceDeclaration.IDeclSaveToStream Encoding?");
    }
}

void TX3DInterfaceDeclaration::SaveClassic(TX3DWriter& writer, bool fieldValue) const
{
    const bool x3dWords = WritesX3DWords(writer);
    const std::string& name = FieldOrEvent->NameForVersion(writer);
    if (Event) {
        writer.WriteIndent(std::string(InterfaceDeclarationKeyword(AccessType(), x3dWords)) + " ");
        writer.Write(std::string(Event->FieldClass()->X3DType) + " ");
        if (Event->IsClauseNamesCount() > 0) {
            writer.DiscardNextIndent();
            Event->WriteIsClausesClassic(writer);
        } else {
            writer.Writeln(name);
        }
        return;
    }
    writer.WriteIndent(std::string(InterfaceDeclarationKeyword(AccessType(), x3dWords)) + " ");
    writer.Write(Field->X3DType() + " ");
    if (fieldValue && !Field->ValueFromIsClause && Field->IsClauseNamesCount() == 0) {
        writer.DiscardNextIndent();
        Field->FieldSaveToStream(writer, true);
    } else if (Field->IsClauseNamesCount() > 0) {
        writer.DiscardNextIndent();
        Field->WriteIsClausesClassic(writer);
    } else {
        writer.Writeln(name);
    }
}

void TX3DInterfaceDeclaration::SaveXml(TX3DWriter& writer, bool fieldValue) const
{
    const std::string& name = FieldOrEvent->NameForVersion(writer);
    const std::string typeName = Event ? Event->FieldClass()->X3DType : Field->X3DType();
    const std::string head = Format("<field accessType=%s type=%s name=%s",
                                    {EncodeX3DXmlString(InterfaceDeclarationKeyword(AccessType(), true)),
                                     EncodeX3DXmlString(typeName), EncodeX3DXmlString(name)});
    if (Event) {
        writer.WritelnIndent(head + " />");
        return;
    }
    writer.WriteIndent(head);
    if (!fieldValue || Field->ValueFromIsClause || Field->IsClauseNamesCount() > 0) {
        writer.Writeln(" />");
        return;
    }
    // By the kind of the value, not by whether it equals the default: a
    // declared field is written with its value even when that is the default
    // (a copied declaration's value is its default).
    const TXmlSaveKind kind = Field->XmlValueSaveKind();
    if (kind == xsAttribute || kind == xsAttributeOwnQuotes) {
        writer.Write(" value=");
        Field->FieldSaveToStream(writer, true, true);
        writer.Writeln(" />");
    } else {
        writer.Writeln(">");
        Field->FieldSaveToStream(writer, true, false);
        writer.WritelnIndent("</field>");
    }
}

// ---------------------------------------------------------------------------
// TX3DInterfaceDeclarationList

TX3DField* TX3DInterfaceDeclarationList::FindFieldByName(std::string_view name) const
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TX3DInterfaceDeclaration* declaration = Items(i);
        if (declaration->Field && declaration->Field->Name() == name)
            return declaration->Field;
    }
    return nullptr;
}
