#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Access types

TX3DKeywords AccessTypeKeywords(const TX3DAccessTypes& accessTypes)
{
    TX3DKeywords result;
    if (accessTypes.Contains(atInputOnly)) {
        result.Include(vkEventIn);
        result.Include(vkInputOnly);
    }
    if (accessTypes.Contains(atOutputOnly)) {
        result.Include(vkEventOut);
        result.Include(vkOutputOnly);
    }
    if (accessTypes.Contains(atInitializeOnly)) {
        result.Include(vkField);
        result.Include(vkInitializeOnly);
    }
    if (accessTypes.Contains(atInputOutput)) {
        result.Include(vkExposedField);
        result.Include(vkInputOutput);
    }
    return result;
}

const char* AccessTypeName(TX3DAccessType accessType)
{
    static constexpr const char* names[] = {"inputOnly", "outputOnly", "initializeOnly", "inputOutput"};
    return names[accessType];
}

// ---------------------------------------------------------------------------
// Node classes

namespace {

// The class of the node that TX3DNodeClassInfo::Create makes on this thread,
// while it makes it, for the node's constructor to take. Taken at once: a
// node made inside that node's constructors is of another class.
class TX3DExpectedNodeClass {
public:
    explicit TX3DExpectedNodeClass(const TX3DNodeClassInfo& nodeClass) : m_previous(std::exchange(s_class, &nodeClass))
    {
    }
    ~TX3DExpectedNodeClass() { s_class = m_previous; }
    TX3DExpectedNodeClass(const TX3DExpectedNodeClass&) = delete;
    TX3DExpectedNodeClass& operator=(const TX3DExpectedNodeClass&) = delete;

    static const TX3DNodeClassInfo* Take() { return std::exchange(s_class, nullptr); }

private:
    static thread_local const TX3DNodeClassInfo* s_class;
    const TX3DNodeClassInfo* m_previous;
};

thread_local const TX3DNodeClassInfo* TX3DExpectedNodeClass::s_class = nullptr;

}  // namespace

bool TX3DNodeClassInfo::InheritsFrom(TX3DNodeClass other) const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (c == other)
            return true;
    return false;
}

namespace {

// The text is the C string, compared without measuring the string first:
// the scene's walks ask every node of a large graph its type names.
bool IsText(std::string_view text, const char* s)
{
    for (const char c : text) {
        if (*s == '\0' || *s != c)
            return false;
        ++s;
    }
    return *s == '\0';
}

}  // namespace

bool TX3DNodeClassInfo::InheritsFromTypeName(std::string_view typeName) const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (IsText(typeName, c->TypeName))
            return true;
    return false;
}

bool TX3DNodeClassInfo::InheritsFromClassName(std::string_view className) const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (className == c->ClassName)
            return true;
    return false;
}

bool TX3DNodeClassInfo::IsForVersion(const TX3DVersionNumber& version) const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (c->IsForVersionProc)
            return c->IsForVersionProc(version);
    return true;
}

bool TX3DNodeClassInfo::MatchesOwnUrn(std::string_view urn) const
{
    const std::string_view typeName = TypeName;
    for (const char* prefix : UrnPrefixes) {
        const std::string_view p = prefix;
        if (urn.size() == p.size() + typeName.size() && urn.starts_with(p) && urn.ends_with(typeName))
            return true;
    }
    return false;
}

bool TX3DNodeClassInfo::MatchesUrn(std::string_view urn) const
{
    for (TX3DNodeClass c = this; c; c = c->Parent) {
        if (c->MatchesOwnUrn(urn))
            return true;
        if (!c->InheritsUrns)
            break;
    }
    return false;
}

TNodeTransformationChange TX3DNodeClassInfo::TransformationChangeKind() const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (c->TransformationChange >= 0)
            return static_cast<TNodeTransformationChange>(c->TransformationChange);
    return tcNone;
}

bool TX3DNodeClassInfo::Vrml1ChildrenSaved() const
{
    for (TX3DNodeClass c = this; c; c = c->Parent)
        if (c->Vrml1ChildrenSavedValue >= 0)
            return c->Vrml1ChildrenSavedValue != 0;
    return true;
}

TX3DNode* TX3DNodeClassInfo::Create(const std::string& nodeName, const std::string& baseUrl) const
{
    if (!CreateProc)
        throw EInternalError(std::string("Cannot create a node of the abstract class ") + ClassName);
    TX3DExpectedNodeClass expected(*this);
    return CreateProc(nodeName, baseUrl);
}

bool X3DVersionVrml1(const TX3DVersionNumber& version)
{
    return version.Major <= 1;
}
bool X3DVersionAboveVrml1(const TX3DVersionNumber& version)
{
    return version.Major > 1;
}
bool X3DVersionVrml97(const TX3DVersionNumber& version)
{
    return version.Major == 2;
}
bool X3DVersionX3D(const TX3DVersionNumber& version)
{
    return version.Major >= 3;
}

constinit const TX3DNodeClassInfo TX3DNode::ClassInfo = {.ClassName = "TX3DNode", .Parent = nullptr};

// ---------------------------------------------------------------------------
// Lists

TX3DNode* TX3DNodeList::FindName(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TX3DNode* node : *this)
        if (node && node->NodeName == name)
            return node;
    return nullptr;
}

void TX3DNodeList::AddIfAbsent(TX3DNode* node)
{
    if (IndexOf(node) < 0)
        Add(node);
}

bool TX3DNodeList::Equals(const TX3DNodeList& other) const
{
    if (other.Count() != Count())
        return false;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i) != other.Items(i))
            return false;
    return true;
}

void TX3DNodeList::Assign(const TX3DNodeList& other)
{
    if (&other == this)
        return;
    Clear();
    for (TX3DNode* node : other)
        Add(node);
}

void TX3DNodeList::FreeUnusedAndNil(TX3DNodeList*& list)
{
    if (!list)
        return;
    for (TX3DNode* node : *list)
        if (node && node->Vrml1ParentsCount() + node->ParentFieldsCount() == 0)
            delete node;
    // The nodes are gone or belong to others now.
    list->SetOwnsObjects(false);
    delete list;
    list = nullptr;
}

TX3DNodeClassesList& TX3DNodeClassesList::operator=(const TX3DNodeClassesList& other)
{
    if (&other == this)
        return *this;
    if (other.m_items.data() == other.m_owned.data())
        AssignArray(other.m_items);
    else
        ReferToArray(other.m_items);
    return *this;
}

void TX3DNodeClassesList::Add(TX3DNodeClass nodeClass)
{
    if (m_items.data() != m_owned.data())
        m_owned.assign(m_items.begin(), m_items.end());
    m_owned.push_back(nodeClass);
    m_items = m_owned;
}

void TX3DNodeClassesList::AssignArray(std::span<const TX3DNodeClass> classes)
{
    m_owned.assign(classes.begin(), classes.end());
    m_items = m_owned;
}

void TX3DNodeClassesList::ReferToArray(std::span<const TX3DNodeClass> classes)
{
    m_owned.clear();
    m_items = classes;
}

TX3DNodeClass TX3DNodeClassesList::Items(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[static_cast<std::size_t>(index)];
}

std::int32_t TX3DNodeClassesList::IndexOfAnyAncestor(const TX3DNode* node) const
{
    const TX3DNodeClass nodeClass = node->NodeClass();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (nodeClass->InheritsFrom(m_items[i]))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TNodeDestructionNotificationList::Remove(const TNodeDestructionNotification& handler)
{
    const std::int32_t index = IndexOf(handler);
    if (index >= 0)
        Delete(index);
    return index;
}

void TNodeDestructionNotificationList::ExecuteAll(TX3DNode* node) const
{
    if (Count() == 0)
        return;
    // A copy: a handler may remove itself (a name table freed by it).
    std::vector<TNodeDestructionNotification> handlers(begin(), end());
    for (const TNodeDestructionNotification& h : handlers)
        h.Code(h.Data, node);
}

// ---------------------------------------------------------------------------
// Fields from descriptors

void TX3DFieldSlot::RaiseSlotMismatch(TX3DFieldOrEvent* item)
{
    throw EInternalError("Node class table does not match its field slots at \"" + item->Name() + "\"");
}

namespace {

// The node types the fields of the row accept; null for any node.
const TX3DAllowedNodes* RowAllowedNodes(const TX3DFieldDescriptor& descriptor)
{
    if (descriptor.AllowedInterface)
        return X3DLastingAllowedNodes(nrInterface, {}, descriptor.AllowedInterface);
    if (!descriptor.AllowedClasses.empty())
        return X3DLastingAllowedNodes(nrClasses, descriptor.AllowedClasses, nullptr);
    return nullptr;
}

// The field of a row holding its parsed default, so that the default text is
// read once per row, not once per node; the row its fields share, with the
// default as a field remembers one of its value; and whether its class holds
// nodes (a class derived from SFNode or MFNode), which the fields made of it
// take their node restriction from.
struct TX3DRowPrototype {
    std::unique_ptr<TX3DField> Field;
    std::string Name;
    std::unique_ptr<TX3DField> Default;
    TX3DFieldRow Row;
    bool NodeValued = false;
};

void MakeRowPrototype(const TX3DFieldDescriptor& descriptor, TX3DRowPrototype& row)
{
    row.Name = descriptor.Name;
    row.Row = {.Name = &row.Name,
               .Class = descriptor.Type,
               .ChangeFlags = descriptor.Flags,
               .AllowedNodes = RowAllowedNodes(descriptor)};
    std::unique_ptr<TX3DField> field;
    {
        // Made with the row, which the fields assigned from it then share.
        const TX3DFieldOrEvent::TLastingRow lasting(row.Row);
        field.reset(descriptor.Type->CreateUndefined(nullptr, row.Name, descriptor.Access == atInputOutput));
    }
    if (descriptor.NonNegative) {
        if (auto* f = dynamic_cast<TSFFloat*>(field.get()))
            f->MustBeNonnegative = true;
        if (auto* l = dynamic_cast<TSFLong*>(field.get()))
            l->MustBeNonnegative = true;
    }
    if (descriptor.Default) {
        const TX3DVersionNumber version{3, 3};
        TX3DLexer lexer(descriptor.Default, version);
        TX3DReader reader("", version);
        field->ParseValue(lexer, reader);
        if (lexer.TokenKind() != tkEndOfStream)
            throw EInternalError(std::string("Default of field \"") + descriptor.Name + "\" has extra text");
    }
    // The default, as a field of the class remembers one of the value.
    std::unique_ptr<TX3DField> remembered(descriptor.Type->CreateUndefined(nullptr, "", false));
    remembered->AssignValue(*field);
    remembered->AssignDefaultValueFromValue();
    if (const TX3DField* parsed = remembered->Row().Default) {
        row.Default.reset(descriptor.Type->CreateUndefined(nullptr, "", false));
        row.Default->AssignValue(*parsed);
        row.Row.Default = row.Default.get();
    }
    row.NodeValued =
        descriptor.Type->InheritsFrom(&TSFNode::ClassInfo) || descriptor.Type->InheritsFrom(&TMFNode::ClassInfo);
    row.Field = std::move(field);
}

// Nodes may be made on several threads at once (work split across the cores
// that makes a proxy). A prototype, once made, lives to the end and never
// changes: each thread finds it in a table of its own and takes the shared
// table's lock only for a row it meets for the first time.
// The lock of the tables shared by the threads: the prototypes and the class
// tables' making (which makes prototypes under it). Recursive: a default
// that ever made nodes of its own would come back here.
std::recursive_mutex& SharedRowsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

const TX3DRowPrototype& SharedPrototype(const TX3DFieldDescriptor& descriptor)
{
    // Never freed: fields refer to their prototype's name (see TLastingRow),
    // and nodes may outlive the statics.
    static auto& prototypes = *new std::unordered_map<const TX3DFieldDescriptor*, TX3DRowPrototype>;
    const std::lock_guard<std::recursive_mutex> guard(SharedRowsLock());
    TX3DRowPrototype& slot = prototypes[&descriptor];
    if (!slot.Field)
        MakeRowPrototype(descriptor, slot);
    return slot;
}

const TX3DRowPrototype& DescriptorPrototype(const TX3DFieldDescriptor& descriptor)
{
    thread_local std::unordered_map<const TX3DFieldDescriptor*, const TX3DRowPrototype*> known;
    const TX3DRowPrototype*& row = known[&descriptor];
    if (!row)
        row = &SharedPrototype(descriptor);
    return *row;
}

// Frees a field made for a row: in place when it lies in a node's block.
struct TX3DFieldDisposal {
    bool InBlock = false;
    void operator()(TX3DField* field) const
    {
        if (InBlock)
            field->~TX3DField();
        else
            delete field;
    }
};

// A field of the class with the arguments, in the memory given, else on the heap.
template <class TField, class... TArgs> TField* NewField(void* place, TArgs&&... args)
{
    return place ? new (place) TField(std::forward<TArgs>(args)...) : new TField(std::forward<TArgs>(args)...);
}

// The bytes the field or event of a row takes in a node's block; 0 for one
// made on the heap (rows with their own construction, classes without placement).
std::size_t BlockItemSize(const TX3DFieldDescriptor& descriptor)
{
    static_assert(alignof(TX3DEvent) <= TX3DNodeFieldBlock::Grain && alignof(TSFNode) <= TX3DNodeFieldBlock::Grain
                  && alignof(TMFNode) <= TX3DNodeFieldBlock::Grain);
    if (descriptor.IsEvent())
        return sizeof(TX3DEvent);
    if (descriptor.CreateProc)
        return 0;
    if (descriptor.Type == &TSFNode::ClassInfo)
        return sizeof(TSFNode);
    if (descriptor.Type == &TMFNode::ClassInfo)
        return sizeof(TMFNode);
    const TX3DFieldPlacement& placement = descriptor.Type->Placement;
    if (!placement.Construct || placement.Align > TX3DNodeFieldBlock::Grain)
        return 0;
    return placement.Size;
}

// Restricts a node-valued field as its row: the interface, else the
// classes, else any node.
template <class TField> void RestrictAsRow(TField& field, const TX3DFieldDescriptor& descriptor)
{
    if (descriptor.AllowedInterface)
        field.AllowInterface(descriptor.AllowedInterface);
    else if (!descriptor.AllowedClasses.empty())
        field.AllowLastingClasses(descriptor.AllowedClasses);
    else
        field.AllowAnyNode();
}

// What making the field or event of a row needs besides the row: its parsed
// default (rows of a default, not node-valued and without their own
// construction) and its name as a string.
struct TX3DRowMaking {
    const TX3DRowPrototype* Prototype = nullptr;
    std::string Name;
    // BlockItemSize of the row.
    std::size_t BlockSize = 0;
    // Part of a class table's making, which lives as long as the process:
    // what is made of it may share Row.
    bool Lasting = false;
    // The row of the rows without a prototype: name, flags and the class of
    // the field or of the values the event carries. Refers to Name: set
    // again by whoever moves the making (PointRowAtName).
    TX3DFieldRow Row;

    explicit TX3DRowMaking(const TX3DFieldDescriptor& descriptor, bool lasting = false)
        : Name(descriptor.Name), BlockSize(BlockItemSize(descriptor)), Lasting(lasting)
    {
        Row = {.Class = descriptor.Type, .ChangeFlags = descriptor.Flags, .AllowedNodes = RowAllowedNodes(descriptor)};
        PointRowAtName();
        if (descriptor.IsEvent()) {
            const std::unique_ptr<TX3DEvent> probe(
                descriptor.Type->CreateEvent(nullptr, "", descriptor.Access == atInputOnly));
            Row.Class = probe->FieldClass();
        } else if (!descriptor.CreateProc && descriptor.Type != &TSFNode::ClassInfo
                   && descriptor.Type != &TMFNode::ClassInfo) {
            Prototype = &DescriptorPrototype(descriptor);
        }
    }
    void PointRowAtName() { Row.Name = &Name; }
    // The row the field or event made shares, if any.
    const TX3DFieldRow* LastingRow() const { return Prototype ? &Prototype->Row : Lasting ? &Row : nullptr; }
};

// The field of the row, made in place when given the memory (of
// BlockFieldSize bytes), else on the heap. The owner is the parent when
// that is a node, for the node-valued fields.
TX3DField* MakeFieldFromDescriptor(TX3DFileItem* parentNode, TX3DNode* ownerNode, const TX3DFieldDescriptor& descriptor,
                                   const TX3DRowMaking& making, void* place)
{
    std::unique_ptr<TX3DField, TX3DFieldDisposal> field(nullptr, TX3DFieldDisposal{place != nullptr});
    // A row that lasts, shared rather than copied: the prototype's, else
    // the row's in a class table's making.
    std::optional<TX3DFieldOrEvent::TLastingRow> lastingRow;
    if (const TX3DFieldRow* lasting = making.LastingRow())
        lastingRow.emplace(*lasting);
    if (descriptor.CreateProc) {
        field.reset(descriptor.CreateProc(parentNode, descriptor));
    } else if (descriptor.Type == &TSFNode::ClassInfo) {
        field.reset(NewField<TSFNode>(place, ownerNode, making.Name));
    } else if (descriptor.Type == &TMFNode::ClassInfo) {
        field.reset(NewField<TMFNode>(place, ownerNode, making.Name));
    } else {
        const TX3DField& prototype = *making.Prototype->Field;
        // The prototype's name: the row's text is not copied anew for every field.
        const std::string& name = prototype.Name();
        field.reset(place ? descriptor.Type->Placement.Construct(place, parentNode, name, prototype.Exposed())
                          : descriptor.Type->CreateUndefined(parentNode, name, prototype.Exposed()));
        field->Assign(prototype);
    }
    // The node types the row accepts; a field that shares its lasting row
    // has them from it (looking them up again costs every node-valued field
    // of every node read a search of the process-wide table).
    const bool mayHoldNodes = descriptor.CreateProc || !making.Prototype || making.Prototype->NodeValued;
    if (mayHoldNodes && &field->Row() != making.LastingRow()) {
        if (TSFNode* node = AsSFNode(field.get()))
            RestrictAsRow(*node, descriptor);
        else if (TMFNode* nodes = AsMFNode(field.get()))
            RestrictAsRow(*nodes, descriptor);
    }
    field->ParentNode = parentNode;
    field->SetExposed(descriptor.Access == atInputOutput);
    if (descriptor.AlternativeName)
        field->AddAlternativeName(descriptor.AlternativeName, descriptor.AlternativeNameMajor);
    field->SetChangeFlags(descriptor.Flags);
    return field.release();
}

// The event of the row, made in place when given the memory (of
// BlockItemSize bytes), else on the heap.
TX3DEvent* MakeEventFromDescriptor(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor,
                                   const TX3DRowMaking& making, void* place)
{
    std::optional<TX3DFieldOrEvent::TLastingRow> lastingRow;
    if (making.Lasting)
        lastingRow.emplace(making.Row);
    TX3DEvent* event = descriptor.Type->CreateEvent(parentNode, making.Name, descriptor.Access == atInputOnly, place);
    if (descriptor.AlternativeName) {
        try {
            event->AddAlternativeName(descriptor.AlternativeName, descriptor.AlternativeNameMajor);
        } catch (...) {
            if (place)
                event->~TX3DEvent();
            else
                delete event;
            throw;
        }
    }
    return event;
}

// What tables make: block room, fields and events.
struct TTableNeeds {
    std::size_t Room = 0;
    std::int32_t Fields = 0;
    std::int32_t Events = 0;

    void Add(const TTableNeeds& other)
    {
        Room += other.Room;
        Fields += other.Fields;
        Events += other.Events;
    }
};

struct TX3DTableMaking;
const TX3DTableMaking& TableMaking(const TX3DNodeClassInfo& nodeClass);

// What a class table makes, and the making of each row in table order;
// and what the tables of the whole class chain make, which a node made by
// Create reserves at once.
struct TX3DTableMaking : TTableNeeds {
    std::vector<TX3DRowMaking> Rows;
    TTableNeeds Chain;

    explicit TX3DTableMaking(const TX3DNodeClassInfo& nodeClass)
    {
        Rows.reserve(nodeClass.Fields.size());
        for (const TX3DFieldDescriptor& descriptor : nodeClass.Fields) {
            Rows.emplace_back(descriptor, true);
            Room += TX3DNodeFieldBlock::Room(Rows.back().BlockSize);
            ++(descriptor.IsEvent() ? Events : Fields);
        }
        for (TX3DRowMaking& row : Rows)
            row.PointRowAtName();
        Chain = static_cast<const TTableNeeds&>(*this);
        if (nodeClass.Parent)
            Chain.Add(TableMaking(*nodeClass.Parent).Chain);
    }
};

// The making of a class table, found once per class and thread rather than
// once per field: as the prototypes, shared by the threads and never changed
// once made.
const TX3DTableMaking& TableMaking(const TX3DNodeClassInfo& nodeClass)
{
    // Every node asks for its class, then for each class of its chain that
    // has a table: a few slots by address answer nearly all of that before
    // the thread's table.
    struct TRecent {
        const TX3DNodeClassInfo* Class = nullptr;
        const TX3DTableMaking* Table = nullptr;
    };
    thread_local std::array<TRecent, 64> recent;
    TRecent& slot = recent[(reinterpret_cast<std::uintptr_t>(&nodeClass) / alignof(TX3DNodeClassInfo)) % recent.size()];
    if (slot.Class == &nodeClass)
        return *slot.Table;
    thread_local std::unordered_map<const TX3DNodeClassInfo*, const TX3DTableMaking*> known;
    const TX3DTableMaking*& table = known[&nodeClass];
    if (!table) {
        // Never freed, as the prototypes.
        static auto& tables = *new std::unordered_map<const TX3DNodeClassInfo*, std::unique_ptr<const TX3DTableMaking>>;
        const std::lock_guard<std::recursive_mutex> guard(SharedRowsLock());
        std::unique_ptr<const TX3DTableMaking>& shared = tables[&nodeClass];
        if (!shared)
            shared = std::make_unique<const TX3DTableMaking>(nodeClass);
        table = shared.get();
    }
    slot = {&nodeClass, table};
    return *table;
}

}  // namespace

TX3DField* CreateX3DFieldFromDescriptor(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return MakeFieldFromDescriptor(parentNode, dynamic_cast<TX3DNode*>(parentNode), descriptor,
                                   TX3DRowMaking(descriptor), nullptr);
}

TX3DEvent* CreateX3DEventFromDescriptor(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return MakeEventFromDescriptor(parentNode, descriptor, TX3DRowMaking(descriptor), nullptr);
}

// ---------------------------------------------------------------------------
// Construction and destruction

namespace {

// Each class of the chain adds its rows in turn: room for a usual whole
// node at once spares the lists their small steps of growth when the
// constructor does not know the whole chain.
constexpr std::int32_t UsualFields = 16;
constexpr std::int32_t UsualEvents = 4;

}  // namespace

TX3DNode::TX3DNode(const std::string& nodeName, const std::string& baseUrl) : NodeName(nodeName), BaseUrl(baseUrl)
{
    if (const TX3DNodeClassInfo* expected = TX3DExpectedNodeClass::Take()) {
        const TTableNeeds& needs = TableMaking(*expected).Chain;
        // The lists' room first, in the same piece as the items.
        const std::int32_t fields = needs.Fields > 0 ? std::max(needs.Fields, UsualFields) : 0;
        const std::int32_t events = needs.Events > 0 ? std::max(needs.Events, UsualEvents) : 0;
        m_fieldBlock.Reserve(needs.Room + TX3DNodeFieldBlock::Room(sizeof(TX3DField*) * std::size_t(fields))
                             + TX3DNodeFieldBlock::Room(sizeof(TX3DEvent*) * std::size_t(events)));
        if (fields > 0)
            m_fields.SetCapacity(fields);
        if (events > 0)
            m_events.SetCapacity(events);
    }
}

template <class TList> void TX3DNode::FreeOwnItems(const TList& items)
{
    // A freed graph has mostly left the caches: asking for the next items
    // while this one goes hides much of the wait for each.
    // The node a node-valued field holds is asked for once the field itself,
    // asked for earlier, has come.
    constexpr std::int32_t Ahead = 4, HeldAhead = 2;
    const std::int32_t count = items.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(items[i + Ahead]);
        if constexpr (std::is_same_v<TList, TX3DFieldList>) {
            if (i + HeldAhead < count) {
                const TX3DField* next = items[i + HeldAhead];
                if (next->FieldClass() == &TSFNode::ClassInfo)
                    if (const TX3DNode* held = static_cast<const TSFNode*>(next)->Value())
                        held->PrefetchForRelease();
            }
        }
        auto* item = items[i];
        if (!item->ParentInterfaceDeclaration())
            FreeFieldOrEvent(item);
    }
}

namespace {

// The nodes whose freeing waits for the destructor that is running on this
// thread, freed one after another by the outermost one.
struct TNodesToFree {
    bool Freeing = false;
    std::vector<TX3DNode*> Waiting;
};
thread_local TNodesToFree NodesToFree;

// While it lives, the nodes freed wait; the outermost one frees them.
class TNodeFreeingScope {
public:
    TNodeFreeingScope() : m_outermost(!NodesToFree.Freeing) { NodesToFree.Freeing = true; }
    ~TNodeFreeingScope()
    {
        if (!m_outermost)
            return;
        while (!NodesToFree.Waiting.empty()) {
            TX3DNode* node = NodesToFree.Waiting.back();
            NodesToFree.Waiting.pop_back();
            delete node;
        }
        NodesToFree.Freeing = false;
    }
    TNodeFreeingScope(const TNodeFreeingScope&) = delete;
    TNodeFreeingScope& operator=(const TNodeFreeingScope&) = delete;

private:
    bool m_outermost;
};

}  // namespace

void TX3DNode::FreeNode(TX3DNode* node)
{
    if (NodesToFree.Freeing)
        NodesToFree.Waiting.push_back(node);
    else
        delete node;
}

TX3DNode::~TX3DNode()
{
    const TNodeFreeingScope freeing;
    if (TNodeDestructionNotificationList* any = AnyNodeDestructionNotifications())
        any->ExecuteAll(this);
    if (m_rare) {
        TX3DNodeRareParts& rare = *m_rare;
        rare.DestructionNotifications.ExecuteAll(this);
        rare.DestructionNotifications.Clear();
        RemoveAllVrml1Children();
        if (rare.Instance.IsPrototypeInstance) {
            // Taken out first: freeing them may come back to this node's links.
            const TX3DInstanceLinks links = std::exchange(rare.Instance, {});
            if (links.SourceNode)
                FreeNode(links.SourceNode);
            if (links.Helpers)
                FreeNode(links.Helpers);
        }
        // A declaration still used by prototype nodes elsewhere (in a copy of
        // this graph) lives on until the last of them goes.
        for (TX3DFileItem* item : rare.Prototypes)
            static_cast<TX3DPrototypeBase*>(item)->ReleaseByOwner();
        rare.Prototypes.SetOwnsObjects(false);
        rare.Prototypes.Clear();
        TX3DRoute::FreeAll(rare.Routes);
        rare.ImportItems.Clear();
        rare.ExportItems.Clear();
    }
    // Fields and events of interface declarations go with their declarations.
    FreeOwnItems(m_events);
    m_events.Clear();
    FreeOwnItems(m_fields);
    m_fields.Clear();
    m_rare.reset();
}

TX3DNodeRareParts::TX3DNodeRareParts() = default;
TX3DNodeRareParts::~TX3DNodeRareParts() = default;

const TX3DNodeRareParts& TX3DNode::NoRareParts()
{
    // Never freed: nodes may outlive the statics.
    static const TX3DNodeRareParts& none = *new TX3DNodeRareParts;
    return none;
}

void TX3DNode::SetCDataField(TMFString* field)
{
    if (field || m_rare)
        MakeRare().CDataField = field;
}

void TX3DNode::SetInstanceLinks(const TX3DInstanceLinks& links)
{
    if (links.IsPrototypeInstance || links.SourceNode || links.Helpers || m_rare)
        MakeRare().Instance = links;
}

namespace {

std::atomic<TX3DNode::TFieldBindingObserver> FieldBindingObserver{nullptr};

}  // namespace

void TX3DNode::ObserveFieldBindings(TFieldBindingObserver observer)
{
    FieldBindingObserver.store(observer, std::memory_order_relaxed);
}

void TX3DNode::CreateFields(const TX3DNodeClassInfo& nodeClass, std::initializer_list<TX3DFieldSlot> slots,
                            const char* memberNames)
{
    if (slots.size() != nodeClass.Fields.size())
        throw EInternalError(std::string("Node class ") + nodeClass.ClassName + " has a table of "
                             + std::to_string(nodeClass.Fields.size()) + " rows but " + std::to_string(slots.size())
                             + " field slots");
    CreateTableFields(nodeClass, slots.begin());
    if (const TFieldBindingObserver observer = FieldBindingObserver.load(std::memory_order_relaxed)) [[unlikely]]
        observer(nodeClass, memberNames, std::span<const TX3DFieldSlot>(slots.begin(), slots.size()));
}

void TX3DNode::CreateStoredFields(const TX3DNodeClassInfo& nodeClass)
{
    CreateTableFields(nodeClass, nullptr);
    if (const TFieldBindingObserver observer = FieldBindingObserver.load(std::memory_order_relaxed)) [[unlikely]]
        observer(nodeClass, nullptr, {});
}

void TX3DNode::CreateTableFields(const TX3DNodeClassInfo& nodeClass, const TX3DFieldSlot* slots)
{
    if (nodeClass.Fields.empty())
        return;
    const TX3DTableMaking& table = TableMaking(nodeClass);
    if (table.Fields > 0)
        m_fields.SetCapacity(std::max(m_fields.Count() + table.Fields, UsualFields));
    if (table.Events > 0)
        m_events.SetCapacity(std::max(m_events.Count() + table.Events, UsualEvents));
    m_fieldBlock.Reserve(table.Room);
    for (std::size_t i = 0; i < nodeClass.Fields.size(); ++i) {
        const TX3DFieldDescriptor& descriptor = nodeClass.Fields[i];
        const TX3DRowMaking& making = table.Rows[i];
        TX3DFieldOrEvent* item;
        void* place = making.BlockSize ? m_fieldBlock.Allocate(making.BlockSize) : nullptr;
        if (descriptor.IsEvent()) {
            TX3DEvent* event = MakeEventFromDescriptor(this, descriptor, making, place);
            m_events.Add(event);
            item = event;
        } else {
            TX3DField* field = MakeFieldFromDescriptor(this, this, descriptor, making, place);
            m_fields.Add(field);
            item = field;
        }
        if (slots)
            slots[i].Set(item);
    }
}

void TX3DNode::FreeFieldOrEvent(TX3DFieldOrEvent* item)
{
    if (MadeInFieldBlock(*item))
        item->~TX3DFieldOrEvent();
    else
        delete item;
}

// ---------------------------------------------------------------------------
// Names and URLs

std::string TX3DNode::DisplayName() const
{
    std::string result = NodeTypeName();
    if (!NodeName.empty())
        result += "(" + NodeName + ")";
    return result;
}

std::string TX3DNode::ResolveUrl(const std::string& url) const
{
    std::string relative = IsPrefix("//", url, true) ? url.substr(2) : url;
    return CombineURI(BaseUrl.Text(), relative);
}

// ---------------------------------------------------------------------------
// Fields and events

TX3DFieldOrEvent* TX3DNode::FindFieldOrEvent(std::string_view name) const
{
    std::int32_t index = m_fields.IndexOfName(name);
    if (index >= 0)
        return m_fields.Items(index);
    TX3DEvent* event = nullptr;
    if (m_fields.IndexOfExposedEvent(name, event) >= 0)
        return event;
    index = m_events.IndexOfName(name);
    return index >= 0 ? m_events.Items(index) : nullptr;
}

TX3DEvent* TX3DNode::FindEvent(std::string_view name) const
{
    TX3DEvent* event = nullptr;
    if (m_fields.IndexOfExposedEvent(name, event) >= 0)
        return event;
    const std::int32_t index = m_events.IndexOfName(name);
    return index >= 0 ? m_events.Items(index) : nullptr;
}

TX3DField* TX3DNode::FindField(std::string_view name) const
{
    const std::int32_t index = m_fields.IndexOfName(name);
    return index >= 0 ? m_fields.Items(index) : nullptr;
}

void TX3DNode::SetDeclarationAccessTypes(const TX3DAccessTypes& value)
{
    if (value == DeclarationAccessTypes())
        return;
    TX3DNodeRareParts& rare = MakeRare();
    rare.DeclarationAccessTypes = value;
    if (value.Empty())
        rare.InterfaceDeclarations.reset();
    else if (!rare.InterfaceDeclarations)
        rare.InterfaceDeclarations = std::make_unique<TX3DInterfaceDeclarationList>(true);
}

// ---------------------------------------------------------------------------
// Lifetime

void TX3DNode::FreeWhenUnreferenced(TX3DNode* node)
{
    if (node && node->Vrml1ParentsCount() == 0 && node->m_parentFields.Count() == 0 && node->m_keepAliveCount == 0) {
        // The node's items are read last, by its destructor: asked for now,
        // they come while the classes' destructors run.
        node->m_fieldBlock.PrefetchUsed();
        FreeNode(node);
    }
}

void FreeWhenUnreferencedAndNil(TX3DNode*& node)
{
    TX3DNode* n = node;
    node = nullptr;
    TX3DNode::FreeWhenUnreferenced(n);
}

void TX3DNode::AddParentField(TX3DField* field)
{
    m_parentFields.Add(field);
}

void TX3DNode::RemoveParentField(TX3DField* field)
{
    // The field's last entry: a field lets go of its nodes from its end, so
    // that a node it holds many times (thousands of USEs) moves no entry.
    std::int32_t index = m_parentFields.Count() - 1;
    while (index >= 0 && m_parentFields.Items(index) != field)
        --index;
    // The message only when it is raised: every link of a freed graph comes here.
    if (index < 0)
        Check(false, "RemoveParentField: parent not found");
    m_parentFields.Delete(index);
    FreeWhenUnreferenced(this);
}

void TX3DNode::CheckVrml1ChildAllowed(const TX3DNode* child) const
{
    Check(Vrml1ChildrenAllowed,
          "Node " + NodeTypeName() + " is not allowed to have child node of type " + child->NodeTypeName());
}

void TX3DNode::InsertVrml1Child(std::int32_t index, TX3DNode* child)
{
    CheckVrml1ChildAllowed(child);
    if (index < 0 || index > Vrml1ChildrenCount())
        RaiseListIndexError(index);
    child->MakeRare().Vrml1Parents.Add(this);
    MakeRare().Vrml1Children.Insert(index, child);
}

void TX3DNode::RemoveVrml1Child(std::int32_t index)
{
    if (!m_rare)
        RaiseListIndexError(index);
    TX3DNode* child = m_rare->Vrml1Children.Extract(index);
    // A child always has the rare parts that hold its parents.
    TX3DNodeList& parents = child->m_rare->Vrml1Parents;
    const std::int32_t parentIndex = parents.IndexOf(this);
    if (parentIndex >= 0)
        parents.Delete(parentIndex);
    FreeWhenUnreferenced(child);
}

void TX3DNode::SetVrml1Child(std::int32_t index, TX3DNode* child)
{
    TX3DNode* old = GetVrml1Child(index);
    if (old == child)
        return;
    CheckVrml1ChildAllowed(child);
    m_rare->Vrml1Children.Slot(index) = child;
    // The new child's reference first: it may live only below the old child.
    child->MakeRare().Vrml1Parents.Add(this);
    TX3DNodeList& oldParents = old->m_rare->Vrml1Parents;
    const std::int32_t parentIndex = oldParents.IndexOf(this);
    if (parentIndex >= 0)
        oldParents.Delete(parentIndex);
    FreeWhenUnreferenced(old);
}

void TX3DNode::RemoveAllVrml1Children()
{
    while (Vrml1ChildrenCount() > 0)
        RemoveVrml1Child(0);
}

// ---------------------------------------------------------------------------
// Virtual operations

void TX3DNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    // By index: a handler may not change the list, but the count is read anew.
    for (std::int32_t i = 0; i < Vrml1ChildrenCount(); ++i)
        handler(this, m_rare->Vrml1Children.Items(i));
}

void TX3DNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    if (IsPrototypeInstance())
        ++stateStack.Top()->InsidePrototype;
}

void TX3DNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    if (IsPrototypeInstance())
        --stateStack.Top()->InsidePrototype;
}
