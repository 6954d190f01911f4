// The node-valued fields SFNode and MFNode, the edges of the node graph:
// every node they hold lists the field among its parent fields, and a node
// dropped from them is freed when nothing else references it. They restrict
// the node classes they accept (by classes or by an interface), and read and
// write node values in both encodings.
#pragma once

#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

// ---------------------------------------------------------------------------
// The node readers of the classic and XML encodings; node-valued fields
// read their values through them.

// One node at the current token (DEF, USE or a node type); null only for
// an unresolved USE when that is allowed.
using TX3DClassicNodeReader = TX3DNode* (*)(TX3DLexer& lexer, TX3DReaderNames& names, bool nilIfUnresolvedUse);
// One node element; containerField receives the field the element names.
using TX3DXmlNodeReader = TX3DNode* (*)(const pugi::xml_node& element, std::string& containerField,
                                        TX3DReaderNames& names, bool nilIfUnresolvedUse);

struct TX3DNodeReaders {
    TX3DClassicNodeReader Classic = nullptr;
    TX3DXmlNodeReader Xml = nullptr;
};
// The installed readers.
TX3DNodeReaders& X3DNodeReaders();

// ---------------------------------------------------------------------------

enum TNodeFieldRestriction : std::uint8_t { nrAny, nrClasses, nrInterface };

// Whether putting the child into a field of the owner would make the owner
// its own descendant (the child is the owner or has it below).
bool X3DNodeWouldContainItself(TX3DNode* owner, TX3DNode* child);

// The node types a node-valued field accepts. Every field of one class
// table row shares one that lasts as long as the process (in the row); a
// field given a class list of its own owns a copy (in its own row).
struct TX3DAllowedNodes {
    TNodeFieldRestriction Restriction = nrAny;
    // With nrClasses.
    TX3DNodeClassesList Classes;
    // With nrInterface.
    const TX3DNodeInterface* Interface = nullptr;
};

// The types of the fields of one class table row, or of one interface,
// made once for the process and never freed: the same for the same
// restriction, table (classes that outlive them) and interface.
const TX3DAllowedNodes* X3DLastingAllowedNodes(TNodeFieldRestriction restriction,
                                               std::span<const TX3DNodeClass> classes,
                                               const TX3DNodeInterface* allowedInterface);

// A look at the node types a field accepts.
class TX3DNodeFieldRestriction {
public:
    // Any node.
    TX3DNodeFieldRestriction() = default;
    // The types (null: any node), which outlive this restriction.
    explicit TX3DNodeFieldRestriction(const TX3DAllowedNodes* allowed) : m_allowed(allowed) { }
    explicit TX3DNodeFieldRestriction(const TX3DAllowedNodes& lasting) : m_allowed(&lasting) { }

    TNodeFieldRestriction Restriction() const { return m_allowed ? m_allowed->Restriction : nrAny; }
    // Empty unless nrClasses.
    const TX3DNodeClassesList& AllowedClasses() const;
    // Null unless nrInterface.
    const TX3DNodeInterface* AllowedInterface() const { return m_allowed ? m_allowed->Interface : nullptr; }
    // nrAny: true; nrClasses: none or a node of an allowed class or a
    // descendant; nrInterface: none or a node supporting the interface.
    bool ChildAllowed(const TX3DNode* child) const;

private:
    const TX3DAllowedNodes* m_allowed = nullptr;
};

// What SFNode and MFNode share: the node types accepted, kept in the row
// the field shares with the others of its class table row.
template <class TBase> class TX3DNodeValuedField : public TBase {
public:
    TX3DNodeFieldRestriction Allowed() const { return TX3DNodeFieldRestriction(this->Row().AllowedNodes); }
    TNodeFieldRestriction Restriction() const { return Allowed().Restriction(); }
    const TX3DNodeClassesList& AllowedClasses() const { return Allowed().AllowedClasses(); }
    const TX3DNodeInterface* AllowedInterface() const { return Allowed().AllowedInterface(); }
    bool ChildAllowed(const TX3DNode* child) const { return Allowed().ChildAllowed(child); }

    void AllowAnyNode() { this->SetAllowedNodes(nullptr); }
    // Nodes of the classes or their descendants; the classes are copied.
    void AllowClasses(std::span<const TX3DNodeClass> classes);
    // As AllowClasses, for the classes of a table that outlives the field (a
    // class descriptor's row): they are shared with every field of that row.
    void AllowLastingClasses(std::span<const TX3DNodeClass> classes)
    {
        this->SetAllowedNodes(X3DLastingAllowedNodes(nrClasses, classes, nullptr));
    }
    // Nodes supporting the interface (a lasting descriptor, as every one is).
    void AllowInterface(const TX3DNodeInterface* allowedInterface)
    {
        this->SetAllowedNodes(X3DLastingAllowedNodes(nrInterface, {}, allowedInterface));
    }

protected:
    using TBase::TBase;
};

class TSFNode : public TX3DNodeValuedField<TX3DSingleField> {
    X3D_FIELD_CLASS(TSFNode, TX3DNodeValuedField)
    // Restricted to the classes (none: any node); the value becomes the default.
    TSFNode(TX3DNode* parentNode, const std::string& name, std::span<const TX3DNodeClass> allowedClasses,
            TX3DNode* value = nullptr);
    TSFNode(TX3DNode* parentNode, const std::string& name, std::initializer_list<TX3DNodeClass> allowedClasses,
            TX3DNode* value = nullptr)
        : TSFNode(parentNode, name, std::span<const TX3DNodeClass>(allowedClasses.begin(), allowedClasses.size()),
                  value)
    {
    }
    TSFNode(TX3DNode* parentNode, const std::string& name, const TX3DNodeInterface* allowedInterface,
            TX3DNode* value = nullptr);
    // Restricted as its row: the lasting row of a class table in scope (see
    // TLastingRow), else any node. The default is no node.
    TSFNode(TX3DNode* parentNode, const std::string& name);
    ~TSFNode() override;

    // The node that owns the field: the parent node it was made for; null
    // for a field made undefined.
    TX3DNode* OwnerNode() const { return m_parentIsOwner ? static_cast<TX3DNode*>(ParentNode) : nullptr; }

    TX3DNode* Value() const { return m_value; }
    // Drops the old value (which may free it) after taking the new one.
    void SetValue(TX3DNode* node);
    // Kept apart (in the extras) once it is a node: the defaults of the
    // fields of class tables are empty.
    TX3DNode* DefaultValue() const
    {
        const TX3DFieldOrEventExtras* extras = ExtrasIfAny();
        return extras ? extras->DefaultNode : nullptr;
    }
    void SetDefaultValue(TX3DNode* node);
    bool DefaultValueExists() const { return m_defaultValueExists; }
    void SetDefaultValueExists(bool value) { m_defaultValueExists = value; }

    bool ValueAllowed() const { return ChildAllowed(m_value); }
    // The warning "Node "%s" is not allowed in the field "%s" [of the node "%s"]"; the node stays.
    // An unknown node has its own warning and gets none here.
    void WarnIfChildNotAllowed(const TX3DNode* child) const;
    // Handler(OwnerNode, Value) when there is an allowed value.
    void EnumerateValidChild(const TX3DNodeChildHandler& handler) const;

    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    void ParseXmlAttribute(const std::string& text, TX3DReader& reader) override;
    void ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader) override;
    void SaveToStreamValue(TX3DWriter& writer) override;
    TXmlSaveKind XmlValueSaveKind() const override { return m_value ? xsChildElement : xsAttribute; }
    bool EqualsDefaultValue() const override { return m_defaultValueExists && m_value == DefaultValue(); }
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;
    bool FastEqualsValue(const TX3DField& second) const override;
    void Assign(const TPersistent& source) override;
    void AssignValue(const TX3DField& source) override;
    void AssignDefaultValueFromValue() override;
    // A value that would make the owner its own descendant is refused with a warning.
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;

protected:
    // The parent given at construction, a node or null, owns the field.
    void TakeParentAsOwner() { m_parentIsOwner = ParentNode != nullptr; }

private:
    // The flags first, in one byte: they take the room the base leaves.
    bool m_defaultValueExists : 1 = false;
    // ParentNode is a node and owns the field.
    bool m_parentIsOwner : 1 = false;
    TX3DNode* m_value = nullptr;
};

class TMFNode : public TX3DNodeValuedField<TX3DMultField> {
    X3D_FIELD_CLASS(TMFNode, TX3DNodeValuedField)
    // The default is the empty list.
    TMFNode(TX3DNode* parentNode, const std::string& name, std::span<const TX3DNodeClass> allowedClasses);
    TMFNode(TX3DNode* parentNode, const std::string& name, std::initializer_list<TX3DNodeClass> allowedClasses)
        : TMFNode(parentNode, name, std::span<const TX3DNodeClass>(allowedClasses.begin(), allowedClasses.size()))
    {
    }
    TMFNode(TX3DNode* parentNode, const std::string& name, const TX3DNodeInterface* allowedInterface);
    // As the TSFNode constructor of that form; the default is the empty list.
    TMFNode(TX3DNode* parentNode, const std::string& name);
    ~TMFNode() override;

    // As TSFNode::OwnerNode.
    TX3DNode* OwnerNode() const { return m_parentIsOwner ? static_cast<TX3DNode*>(ParentNode) : nullptr; }

    // The nodes held, in order (the field keeps the references: change the
    // items through the operations below only).
    const TX3DNodeList& Items() const { return m_items; }
    // Empty for nearly every field: kept apart (in the extras) once it has items.
    const TX3DNodeList& DefaultItems() const;
    bool DefaultValueExists() const { return m_defaultValueExists; }
    void SetDefaultValueExists(bool value) { m_defaultValueExists = value; }

    std::int32_t Count() const override { return m_items.Count(); }
    // Shorter: the items from the count on are dropped; longer: empty slots.
    void SetCount(std::int32_t value) override;
    TX3DNode* GetItem(std::int32_t index) const { return m_items.Items(index); }
    void Add(TX3DNode* node);
    void Insert(std::int32_t index, TX3DNode* node);
    // Drops the item (which may free it).
    void Delete(std::int32_t index);
    // Removes the item and its reference without freeing it; the caller owns it.
    TX3DNode* Extract(std::int32_t index);
    void SetItem(std::int32_t index, TX3DNode* node);
    // Deletes the first occurrence; its former index, -1 when absent.
    std::int32_t Remove(const TX3DNode* node);
    void Clear();
    void ClearDefault();
    void AssignItems(const TX3DNodeList& list);
    void AssignDefaultItems(const TX3DNodeList& list);

    void WarnIfChildNotAllowed(const TX3DNode* child) const;
    // Handler(OwnerNode, item) for each allowed item in order.
    void EnumerateValidChildren(const TX3DNodeChildHandler& handler) const;

    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    void ParseXmlAttribute(const std::string& text, TX3DReader& reader) override;
    void ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader) override;
    void SaveToStreamValue(TX3DWriter& writer) override;
    TXmlSaveKind XmlValueSaveKind() const override { return xsChildElement; }
    bool EqualsDefaultValue() const override { return m_defaultValueExists && DefaultItems().Equals(m_items); }
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;
    bool FastEqualsValue(const TX3DField& second) const override;
    void Assign(const TPersistent& source) override;
    void AssignValue(const TX3DField& source) override;
    void AssignDefaultValueFromValue() override;
    // Nodes that would make the owner its own descendant are left out, with a warning.
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;

protected:
    // The parent given at construction, a node or null, owns the field.
    void TakeParentAsOwner() { m_parentIsOwner = ParentNode != nullptr; }

private:
    static void AssignList(TX3DNodeList& target, const TX3DNodeList& source, TX3DField* field);
    static void ClearList(TX3DNodeList& list, TX3DField* field);

    // The flags first, in one byte: they take the room the base leaves.
    bool m_defaultValueExists : 1 = false;
    bool m_parentIsOwner : 1 = false;
    TX3DNodeList m_items{false};
};

using TSFNodeEvent = TX3DFieldEvent<TSFNode>;
using TMFNodeEvent = TX3DFieldEvent<TMFNode>;

// The field as a node-valued field of that kind, else null: a look at its
// class descriptor, where a dynamic_cast of every field of every node a
// walk of a large graph meets compares type names.
inline TSFNode* AsSFNode(TX3DField* field)
{
    return field->FieldClass()->InheritsFrom(&TSFNode::ClassInfo) ? static_cast<TSFNode*>(field) : nullptr;
}
inline TMFNode* AsMFNode(TX3DField* field)
{
    return field->FieldClass()->InheritsFrom(&TMFNode::ClassInfo) ? static_cast<TMFNode*>(field) : nullptr;
}
// Which kind of node-valued field it is, from one walk up its class chain
// (AsSFNode and then AsMFNode walk it twice): copies and walks of a large
// graph ask it of every field of every node.
enum class TX3DNodeValued { None, Single, Multiple };
inline TX3DNodeValued X3DNodeValued(const TX3DField& field)
{
    for (TX3DFieldClass c = field.FieldClass(); c; c = c->Parent) {
        if (c == &TSFNode::ClassInfo)
            return TX3DNodeValued::Single;
        if (c == &TMFNode::ClassInfo)
            return TX3DNodeValued::Multiple;
    }
    return TX3DNodeValued::None;
}
// The node types a node-valued field accepts; empty for another field.
std::optional<TX3DNodeFieldRestriction> X3DNodeFieldRestrictionOf(const TX3DField& field);
