#include "viewer/engine/x3d/fields/x3d_node_fields.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

X3D_FIELD_CLASS_INFO(TSFNode, "SFNode", TX3DSingleField, &CreateTypedX3DEvent<TSFNodeEvent>);
X3D_FIELD_CLASS_INFO(TMFNode, "MFNode", TX3DMultField, &CreateTypedX3DEvent<TMFNodeEvent>);

TX3DNodeReaders& X3DNodeReaders()
{
    static TX3DNodeReaders readers{&ParseClassicNode, &ParseXmlNode};
    return readers;
}

namespace {

TX3DReaderNames& ReaderNames(TX3DReader& reader)
{
    auto* names = dynamic_cast<TX3DReaderNames*>(&reader);
    if (!names)
        throw EInternalError("Node values are read with a reading context of names (TX3DReaderNames)");
    return *names;
}

TX3DNode* ReadClassicNode(TX3DLexer& lexer, TX3DReader& reader, bool nilIfUnresolvedUse)
{
    TX3DReaderNames& names = ReaderNames(reader);
    if (!X3DNodeReaders().Classic)
        throw EInternalError("No reader of classic node statements is installed");
    return X3DNodeReaders().Classic(lexer, names, nilIfUnresolvedUse);
}

TX3DNode* ReadXmlNode(const pugi::xml_node& element, TX3DReader& reader)
{
    TX3DReaderNames& names = ReaderNames(reader);
    if (!X3DNodeReaders().Xml)
        throw EInternalError("No reader of XML node elements is installed");
    std::string containerField;
    return X3DNodeReaders().Xml(element, containerField, names, true);
}

void WarnNotAllowed(const TX3DNodeFieldRestriction& restriction, const TX3DField& field, const TX3DNode* owner,
                    const TX3DNode* child)
{
    // An unknown node, or a prototype instance that could not be expanded,
    // has had its own warning already.
    if (restriction.ChildAllowed(child) || X3DNodeIsUnknown(child)
        || child->NodeClass()->InheritsFromClassName("TX3DPrototypeNode"))
        return;
    std::string message =
        Format("Node \"%s\" is not allowed in the field \"%s\"", {child->NodeTypeName(), field.Name()});
    if (owner)
        message += Format(" of the node \"%s\"", {owner->NodeTypeName()});
    OnWarning(wtMajor, "VRML/X3D", message);
}

void WarnContainsItself(const TX3DField& field, const TX3DNode* owner, const TX3DNode* child)
{
    OnWarning(wtMajor, "VRML/X3D",
              Format("Node \"%s\" not placed in the field \"%s\" of the node \"%s\": the node would become its own "
                     "descendant",
                     {child->NodeTypeName(), field.Name(), owner->NodeTypeName()}));
}

// Releases a reference without freeing the node.
void DropReferenceKeepingNode(TX3DNode* node, TX3DField* field)
{
    node->IncKeepAlive();
    node->RemoveParentField(field);
    node->DecKeepAlive();
}

}  // namespace

bool X3DNodeWouldContainItself(TX3DNode* owner, TX3DNode* child)
{
    return owner && child && (child == owner || child->IsNodePresent(owner, false));
}

// A read scene has node-valued fields by the hundred thousand, of a few
// hundred rows. Never freed (nodes may go after the statics).
const TX3DAllowedNodes* X3DLastingAllowedNodes(TNodeFieldRestriction restriction,
                                               std::span<const TX3DNodeClass> classes,
                                               const TX3DNodeInterface* allowedInterface)
{
    using TKey = std::tuple<TNodeFieldRestriction, const TX3DNodeClass*, std::size_t, const TX3DNodeInterface*>;
    const TKey key{restriction, classes.empty() ? nullptr : classes.data(), classes.size(), allowedInterface};
    // The fields of one row come in runs while a scene is read.
    thread_local TKey lastKey;
    thread_local const TX3DAllowedNodes* last = nullptr;
    if (last && key == lastKey)
        return last;
    static std::mutex mutex;
    static std::map<TKey, const TX3DAllowedNodes*>& made = *new std::map<TKey, const TX3DAllowedNodes*>;
    const std::lock_guard<std::mutex> lock(mutex);
    auto [found, inserted] = made.try_emplace(key, nullptr);
    if (inserted) {
        auto* allowed = new TX3DAllowedNodes;
        allowed->Restriction = restriction;
        allowed->Classes.ReferToArray(classes);
        allowed->Interface = allowedInterface;
        found->second = allowed;
    }
    lastKey = key;
    last = found->second;
    return last;
}

namespace {

const TX3DNodeClassesList& NoClasses()
{
    static const TX3DNodeClassesList& none = *new TX3DNodeClassesList;
    return none;
}

}  // namespace

const TX3DNodeClassesList& TX3DNodeFieldRestriction::AllowedClasses() const
{
    return m_allowed ? m_allowed->Classes : NoClasses();
}

template <class TBase> void TX3DNodeValuedField<TBase>::AllowClasses(std::span<const TX3DNodeClass> classes)
{
    if (classes.empty()) {
        AllowLastingClasses(classes);
        return;
    }
    auto owned = std::make_unique<TX3DAllowedNodes>();
    owned->Restriction = nrClasses;
    owned->Classes.AssignArray(classes);
    this->SetOwnAllowedNodes(std::move(owned));
}

template class TX3DNodeValuedField<TX3DSingleField>;
template class TX3DNodeValuedField<TX3DMultField>;

std::optional<TX3DNodeFieldRestriction> X3DNodeFieldRestrictionOf(const TX3DField& field)
{
    auto* f = const_cast<TX3DField*>(&field);
    if (const TSFNode* sf = AsSFNode(f))
        return sf->Allowed();
    if (const TMFNode* mf = AsMFNode(f))
        return mf->Allowed();
    return std::nullopt;
}

bool TX3DNodeFieldRestriction::ChildAllowed(const TX3DNode* child) const
{
    switch (Restriction()) {
    case nrAny: return true;
    case nrClasses: return !child || m_allowed->Classes.IndexOfAnyAncestor(child) >= 0;
    case nrInterface: return !child || (m_allowed->Interface && m_allowed->Interface->SupportedBy(*child));
    }
    throw EInternalError("AllowedChildren?");
}

// ---------------------------------------------------------------------------
// TSFNode

TSFNode::TSFNode(TX3DNode* parentNode, const std::string& name, std::span<const TX3DNodeClass> allowedClasses,
                 TX3DNode* value)
    : TSFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    AllowClasses(allowedClasses);
    SetValue(value);
    AssignDefaultValueFromValue();
}

TSFNode::TSFNode(TX3DNode* parentNode, const std::string& name, const TX3DNodeInterface* allowedInterface,
                 TX3DNode* value)
    : TSFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    AllowInterface(allowedInterface);
    SetValue(value);
    AssignDefaultValueFromValue();
}

TSFNode::TSFNode(TX3DNode* parentNode, const std::string& name) : TSFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    AssignDefaultValueFromValue();
}

TSFNode::~TSFNode()
{
    SetValue(nullptr);
    SetDefaultValue(nullptr);
}

void TSFNode::SetValue(TX3DNode* node)
{
    if (node == m_value)
        return;
    TX3DNode* old = m_value;
    m_value = node;
    // The new reference first: the new node may live only below the old one.
    if (node)
        node->AddParentField(this);
    if (old)
        old->RemoveParentField(this);
}

void TSFNode::SetDefaultValue(TX3DNode* node)
{
    TX3DNode* old = DefaultValue();
    if (node == old)
        return;
    if (node) {
        Extras().DefaultNode = node;
        node->AddParentField(this);
    } else {
        ExtrasIfAny()->DefaultNode = nullptr;
        DropUnusedExtras();
    }
    if (old)
        old->RemoveParentField(this);
}

void TSFNode::WarnIfChildNotAllowed(const TX3DNode* child) const
{
    WarnNotAllowed(Allowed(), *this, OwnerNode(), child);
}

void TSFNode::EnumerateValidChild(const TX3DNodeChildHandler& handler) const
{
    if (m_value && ChildAllowed(m_value))
        handler(OwnerNode(), m_value);
}

void TSFNode::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    if (lexer.IsKeywordToken(vkNULL)) {
        SetValue(nullptr);
        lexer.NextToken();
        return;
    }
    TX3DNode* node = ReadClassicNode(lexer, reader, true);
    SetValue(node);
    if (node)
        WarnIfChildNotAllowed(node);
}

void TSFNode::ParseXmlAttribute(const std::string& text, TX3DReader& reader)
{
    bool finished = false;
    TX3DNode* node = ReaderNames(reader).NodeNames().Find(text, finished);
    if (!node || finished) {
        SetValue(node);
        if (node)
            WarnIfChildNotAllowed(node);
        else if (text != "NULL")
            OnWarning(wtMajor, "VRML/X3D", Format("Invalid node name for SFNode field: \"%s\"", {text}));
    } else {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Cycles in VRML/X3D graph: SFNode value inside node \"%s\" refers to the same name", {text}));
        SetValue(nullptr);
    }
}

void TSFNode::ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader)
{
    pugi::xml_node first = element.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!first)
        return;
    if (TX3DNode* node = ReadXmlNode(first, reader)) {
        SetValue(node);
        WarnIfChildNotAllowed(node);
    }
    for (pugi::xml_node n = first.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("X3D field \"%s\" is SFNode, but it contains more than one XML element (2nd element is "
                             "\"%s\")",
                             {Name(), std::string(n.name())}));
            break;
        }
}

void TSFNode::SaveToStreamValue(TX3DWriter& writer)
{
    if (!m_value) {
        writer.Write("NULL");
        return;
    }
    if (writer.Encoding() == TX3DEncoding::xeClassic)
        writer.DiscardNextIndent();
    m_value->SaveNodeToStream(writer, NameForVersion(writer));
}

bool TSFNode::Equals(const TX3DField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TSFNode*>(&second);
    return s && TX3DSingleField::Equals(second, equalityEpsilon) && s->m_value == m_value;
}

bool TSFNode::FastEqualsValue(const TX3DField& second) const
{
    const auto* s = dynamic_cast<const TSFNode*>(&second);
    return s && s->m_value == m_value;
}

void TSFNode::Assign(const TPersistent& source)
{
    const auto* s = X3DCastLike(*this, source);
    if (!s) {
        TX3DSingleField::Assign(source);
        return;
    }
    SetValue(s->m_value);
    SetDefaultValue(s->DefaultValue());
    m_defaultValueExists = s->m_defaultValueExists;
    AssignCommon(*s);
}

void TSFNode::AssignValue(const TX3DField& source)
{
    const auto* s = dynamic_cast<const TSFNode*>(&source);
    if (!s)
        RaiseAssignInvalidClass(source);
    TX3DSingleField::AssignValue(source);
    SetValue(s->m_value);
}

void TSFNode::AssignDefaultValueFromValue()
{
    TX3DSingleField::AssignDefaultValueFromValue();
    SetDefaultValue(m_value);
    m_defaultValueExists = true;
}

void TSFNode::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    const auto* s = dynamic_cast<const TSFNode*>(&value);
    if (s && X3DNodeWouldContainItself(OwnerNode(), s->m_value)) {
        WarnContainsItself(*this, OwnerNode(), s->m_value);
        return;
    }
    TX3DSingleField::ExposedEventReceive(event, value, time);
}

// ---------------------------------------------------------------------------
// TMFNode

TMFNode::TMFNode(TX3DNode* parentNode, const std::string& name, std::span<const TX3DNodeClass> allowedClasses)
    : TMFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    AllowClasses(allowedClasses);
    m_defaultValueExists = true;
}

TMFNode::TMFNode(TX3DNode* parentNode, const std::string& name, const TX3DNodeInterface* allowedInterface)
    : TMFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    AllowInterface(allowedInterface);
    m_defaultValueExists = true;
}

TMFNode::TMFNode(TX3DNode* parentNode, const std::string& name) : TMFNode(&ClassInfo, parentNode, name, true)
{
    TakeParentAsOwner();
    m_defaultValueExists = true;
}

TMFNode::~TMFNode()
{
    ClearList(m_items, this);
    ClearDefault();
}

const TX3DNodeList& TMFNode::DefaultItems() const
{
    static const TX3DNodeList& none = *new TX3DNodeList(false);
    const TX3DFieldOrEventExtras* extras = ExtrasIfAny();
    return extras && extras->DefaultNodes ? *extras->DefaultNodes : none;
}

void TMFNode::ClearList(TX3DNodeList& list, TX3DField* field)
{
    // Taken out first, so that what a freed node does meets a consistent list.
    std::vector<TX3DNode*> nodes(list.begin(), list.end());
    list.Clear();
    // The last made first: they are the likeliest still near the processor.
    constexpr std::size_t Ahead = 4;
    for (std::size_t i = nodes.size(); i-- > 0;) {
        if (i >= Ahead && nodes[i - Ahead])
            nodes[i - Ahead]->PrefetchForRelease();
        if (nodes[i])
            nodes[i]->RemoveParentField(field);
    }
}

void TMFNode::AssignList(TX3DNodeList& target, const TX3DNodeList& source, TX3DField* field)
{
    // The new references first: a new node may live only below an old one.
    std::vector<TX3DNode*> nodes(source.begin(), source.end());
    for (TX3DNode* node : nodes)
        if (node)
            node->AddParentField(field);
    ClearList(target, field);
    for (TX3DNode* node : nodes)
        target.Add(node);
}

void TMFNode::SetCount(std::int32_t value)
{
    if (value < 0)
        RaiseListIndexError(value);
    if (value < Count()) {
        std::vector<TX3DNode*> dropped;
        while (Count() > value)
            dropped.push_back(m_items.Extract(Count() - 1));
        for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
            if (*it)
                (*it)->RemoveParentField(this);
    } else {
        while (Count() < value)
            m_items.Add(nullptr);
    }
}

void TMFNode::Add(TX3DNode* node)
{
    m_items.Add(node);
    if (node)
        node->AddParentField(this);
}

void TMFNode::Insert(std::int32_t index, TX3DNode* node)
{
    m_items.Insert(index, node);
    if (node)
        node->AddParentField(this);
}

void TMFNode::Delete(std::int32_t index)
{
    TX3DNode* node = m_items.Extract(index);
    if (node)
        node->RemoveParentField(this);
}

TX3DNode* TMFNode::Extract(std::int32_t index)
{
    TX3DNode* node = m_items.Extract(index);
    if (node)
        DropReferenceKeepingNode(node, this);
    return node;
}

void TMFNode::SetItem(std::int32_t index, TX3DNode* node)
{
    TX3DNode* old = m_items.Items(index);
    if (old == node)
        return;
    m_items.Slot(index) = node;
    if (node)
        node->AddParentField(this);
    if (old)
        old->RemoveParentField(this);
}

std::int32_t TMFNode::Remove(const TX3DNode* node)
{
    const std::int32_t index = m_items.IndexOf(node);
    if (index >= 0)
        Delete(index);
    return index;
}

void TMFNode::Clear()
{
    ClearList(m_items, this);
}
void TMFNode::ClearDefault()
{
    TX3DFieldOrEventExtras* extras = ExtrasIfAny();
    if (!extras || !extras->DefaultNodes)
        return;
    ClearList(*extras->DefaultNodes, this);
    extras->DefaultNodes.reset();
    DropUnusedExtras();
}
void TMFNode::AssignItems(const TX3DNodeList& list)
{
    AssignList(m_items, list, this);
}
void TMFNode::AssignDefaultItems(const TX3DNodeList& list)
{
    if (list.Count() == 0) {
        ClearDefault();
        return;
    }
    std::unique_ptr<TX3DNodeList>& defaults = Extras().DefaultNodes;
    if (!defaults)
        defaults = std::make_unique<TX3DNodeList>(false);
    AssignList(*defaults, list, this);
}

void TMFNode::WarnIfChildNotAllowed(const TX3DNode* child) const
{
    WarnNotAllowed(Allowed(), *this, OwnerNode(), child);
}

void TMFNode::EnumerateValidChildren(const TX3DNodeChildHandler& handler) const
{
    for (std::int32_t i = 0; i < m_items.Count(); ++i) {
        TX3DNode* node = m_items.Items(i);
        if (node && ChildAllowed(node))
            handler(OwnerNode(), node);
    }
}

void TMFNode::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    Clear();
    // A USE that names no finished node is skipped with a warning, as in an
    // SFNode, so that the rest of the file is still read.
    const auto readItem = [&] {
        if (TX3DNode* node = ReadClassicNode(lexer, reader, true)) {
            Add(node);
            WarnIfChildNotAllowed(node);
        }
    };
    if (lexer.TokenKind() != tkOpenBracket) {
        readItem();
        return;
    }
    lexer.NextToken();
    while (lexer.TokenKind() != tkCloseBracket)
        readItem();
    lexer.NextToken();
}

void TMFNode::ParseXmlAttribute(const std::string& text, TX3DReader& reader)
{
    bool finished = false;
    TX3DNode* node = ReaderNames(reader).NodeNames().Find(text, finished);
    if (!node) {
        OnWarning(wtMajor, "VRML/X3D", Format("Invalid node name for MFNode field: \"%s\"", {text}));
    } else if (finished) {
        Add(node);
        WarnIfChildNotAllowed(node);
    } else {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Cycles in VRML/X3D graph: MFNode value inside node \"%s\" refers to the same name", {text}));
    }
}

void TMFNode::ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader)
{
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (TX3DNode* node = ReadXmlNode(n, reader)) {
            Add(node);
            WarnIfChildNotAllowed(node);
        }
    }
}

void TMFNode::SaveToStreamValue(TX3DWriter& writer)
{
    // Empty slots are not written: no reader could take them back.
    std::vector<TX3DNode*> nodes;
    for (TX3DNode* node : m_items)
        if (node)
            nodes.push_back(node);
    const std::string& containerField = NameForVersion(writer);
    switch (writer.Encoding()) {
    case TX3DEncoding::xeXml:
        for (TX3DNode* node : nodes)
            node->SaveNodeToStream(writer, containerField);
        break;
    case TX3DEncoding::xeClassic:
        if (nodes.empty()) {
            writer.Write("[]");
        } else if (nodes.size() == 1) {
            writer.DiscardNextIndent();
            nodes[0]->SaveNodeToStream(writer, containerField);
        } else {
            writer.Writeln("[");
            writer.IncIndent();
            for (TX3DNode* node : nodes) {
                node->SaveNodeToStream(writer, containerField);
                writer.Writeln();
            }
            writer.DecIndent();
            writer.WriteIndent("]");
        }
        break;
    default: throw EInternalError("TMFNode.SaveToStreamValue Encoding?");
    }
}

bool TMFNode::Equals(const TX3DField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TMFNode*>(&second);
    return s && TX3DMultField::Equals(second, equalityEpsilon) && s->m_items.Equals(m_items);
}

bool TMFNode::FastEqualsValue(const TX3DField& second) const
{
    const auto* s = dynamic_cast<const TMFNode*>(&second);
    return s && s->m_items.Equals(m_items);
}

void TMFNode::Assign(const TPersistent& source)
{
    const auto* s = X3DCastLike(*this, source);
    if (!s) {
        TX3DMultField::Assign(source);
        return;
    }
    AssignItems(s->m_items);
    AssignDefaultItems(s->DefaultItems());
    m_defaultValueExists = s->m_defaultValueExists;
    AssignCommon(*s);
}

void TMFNode::AssignValue(const TX3DField& source)
{
    const auto* s = dynamic_cast<const TMFNode*>(&source);
    if (!s)
        RaiseAssignInvalidClass(source);
    TX3DMultField::AssignValue(source);
    AssignItems(s->m_items);
}

void TMFNode::AssignDefaultValueFromValue()
{
    TX3DMultField::AssignDefaultValueFromValue();
    AssignDefaultItems(m_items);
    m_defaultValueExists = true;
}

void TMFNode::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    const auto* s = dynamic_cast<const TMFNode*>(&value);
    bool refused = false;
    if (s && OwnerNode())
        for (TX3DNode* node : s->m_items)
            if (X3DNodeWouldContainItself(OwnerNode(), node)) {
                refused = true;
                break;
            }
    if (!refused) {
        TX3DMultField::ExposedEventReceive(event, value, time);
        return;
    }
    std::unique_ptr<TMFNode> accepted(CreateUndefined(nullptr, Name(), false));
    for (TX3DNode* node : s->m_items) {
        if (X3DNodeWouldContainItself(OwnerNode(), node))
            WarnContainsItself(*this, OwnerNode(), node);
        else
            accepted->Add(node);
    }
    TX3DMultField::ExposedEventReceive(event, *accepted, time);
}
