// Interface declarations: the fields and events that a node declares for
// itself in its body (Script, shader nodes) or that a PROTO or EXTERNPROTO
// interface declares ("field SFFloat speed 1", "eventIn SFTime start", or an
// XML <field> element). A declaration owns the field or event it describes.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TX3DEvent;

// A structural error of an XML-encoded file.
ZIDARI_EXCEPTION_CLASS(EX3DXmlError, EX3DError);

// The word that declares the access type: the VRML 97 one ("eventIn",
// "eventOut", "field", "exposedField") or the X3D one ("inputOnly",
// "outputOnly", "initializeOnly", "inputOutput").
const char* InterfaceDeclarationKeyword(TX3DAccessType accessType, bool x3dWords);
// Whether the current token is one of the eight keywords that begin a
// classic declaration.
bool IsInterfaceDeclarationKeyword(const TX3DLexer& lexer);

class TX3DInterfaceDeclaration : public TX3DPositionedFileItem {
public:
    // parentNode: the node whose body holds the declaration; null for
    // prototype interfaces.
    explicit TX3DInterfaceDeclaration(TX3DNode* parentNode) : ParentNode(parentNode) { }
    ~TX3DInterfaceDeclaration() override;

    // The declared item, owned; Field or Event is the same object by its
    // kind, the other one null. Change them through SetFieldOrEvent only.
    TX3DFieldOrEvent* FieldOrEvent = nullptr;
    TX3DField* Field = nullptr;
    TX3DEvent* Event = nullptr;
    TX3DNode* ParentNode = nullptr;

    // Takes the item (null allowed); a previous, other item is freed.
    void SetFieldOrEvent(TX3DFieldOrEvent* item);

    // Input-only or output-only for an event by its direction; for a field
    // input-output when exposed, else initialize-only (also without an item).
    TX3DAccessType AccessType() const;

    // The classic declaration at the current token (one of the access-type
    // keywords). fieldValue: a field reads its value (or an IS clause when
    // allowed); without it only an IS clause, when allowed, is read.
    // EX3DParserError for a wrong token or an unknown field type.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& reader, bool fieldValue, bool isClauseAllowed);
    // Parse, and where the declaration cannot be read (an unknown type, no
    // name, a value that does not read): a warning with its error and the
    // reading past the rest of it, on to the next token at its nesting that
    // startsItem accepts or to what closes the list that holds it, so that
    // one bad declaration does not end the file; false then, and no item.
    // A value given to an event is passed over the same way with a warning,
    // the event kept. At the end of the stream the error stands.
    bool ParseOrPassOver(TX3DLexer& lexer, TX3DReaderNames& reader, bool fieldValue, bool isClauseAllowed,
                         const std::function<bool()>& startsItem);
    // An XML <field> element; EX3DXmlError for missing or unknown attributes.
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader, bool fieldValue);
    // ParseXml where one faulty <field> element must not end the file: its
    // EX3DXmlError is a warning and the answer false, and the caller leaves
    // the declaration out.
    bool ParseXmlOrWarn(const pugi::xml_node& element, TX3DReaderNames& reader, bool fieldValue);

    // A new field or event like the declared one, for the new parent node
    // (a field's value becomes the copy's default). The caller owns it.
    // EInternalError without an item.
    TX3DFieldOrEvent* CopyFieldOrEvent(TX3DNode* newParentNode) const;
    // Lists the declared item itself in the node's Fields or Events; the
    // node does not own it.
    void AddFieldOrEvent(TX3DNode* node) const;
    // Adds CopyFieldOrEvent(node) to the node's Fields or Events; the node owns it.
    void AddFieldOrEventCopy(TX3DNode* node) const;
    // A new declaration for the new parent node owning a copy of the item.
    TX3DInterfaceDeclaration* DeepCopy(TX3DNode* newParentNode, TX3DNodeDeepCopyState& copyState) const;

    void SaveToStream(TX3DWriter& writer) override { IDeclSaveToStream(writer, true); }
    // The declaration in the writer's encoding; without fieldValue no value
    // is written (EXTERNPROTO interfaces).
    void IDeclSaveToStream(TX3DWriter& writer, bool fieldValue) const;

    const char* ClassName() const override { return "TX3DInterfaceDeclaration"; }

private:
    // Creates the item of the access type, class and name and takes it.
    void CreateItem(TX3DAccessType accessType, TX3DFieldClass fieldClass, const std::string& name);
    TX3DFieldOrEvent& RequireItem() const;
    void SaveClassic(TX3DWriter& writer, bool fieldValue) const;
    void SaveXml(TX3DWriter& writer, bool fieldValue) const;
};

// The interface declarations of a node or prototype.
class TX3DInterfaceDeclarationList : public TX3DItemListOf<TX3DInterfaceDeclaration> {
public:
    explicit TX3DInterfaceDeclarationList(bool ownsItems) : TX3DItemListOf<TX3DInterfaceDeclaration>(ownsItems) { }

    // The field of the first declaration declaring a field of exactly that
    // name (events are passed over); null when none.
    TX3DField* FindFieldByName(std::string_view name) const;
};
