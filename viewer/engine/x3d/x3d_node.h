// The base of every X3D/VRML node: name and base URL, fields and events,
// VRML 1.0 children and parents, the references through which node lifetime
// is decided, the statements read inside the node, and the hooks through
// which traversal, enumeration and saving are specialised. Also what the
// node classes are described by: their class descriptor, the descriptor
// tables of their fields and events, access types and node interfaces.
#pragma once

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/x3d_file_items.h"
#include "viewer/engine/x3d/x3d_node_texts.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/fields/x3d_node_field_block.h"
#include "viewer/engine/x3d/fields/x3d_node_parent_fields.h"

#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

class TX3DNode;
class TX3DReaderNames;
class TX3DWriterNames;
class TX3DGraphTraverseStateStack;
struct TTraverseParentInfo;
class TMFString;
class TX3DPrototypeBase;
class TX3DRoute;
class TX3DInterfaceDeclaration;
// With its lookup by field name (x3d_interfaces.h).
class TX3DInterfaceDeclarationList;

// "Node name "%s" not found".
ZIDARI_EXCEPTION_CLASS(EX3DNotFound, EX3DError);

// ---------------------------------------------------------------------------
// A non-owning reference to something callable, for the handlers of the
// enumerations and traversals (which never keep their handler).

template <class TSignature> class TX3DFunctionRef;

template <class TResult, class... TArgs> class TX3DFunctionRef<TResult(TArgs...)> {
public:
    template <class TCallable>
    requires(!std::is_same_v<std::remove_cvref_t<TCallable>,
                             TX3DFunctionRef> && std::is_invocable_r_v<TResult, TCallable&, TArgs...>)
        TX3DFunctionRef(TCallable&& callable)  // NOLINT: implicit on purpose
        : m_object(const_cast<void*>(static_cast<const void*>(&callable))),
          m_call([](void* object, TArgs... args) -> TResult {
              return (*static_cast<std::remove_reference_t<TCallable>*>(object))(std::forward<TArgs>(args)...);
          })
    {
    }
    TResult operator()(TArgs... args) const { return m_call(m_object, std::forward<TArgs>(args)...); }

private:
    void* m_object;
    TResult (*m_call)(void*, TArgs...);
};

// (ParentNode, ChildNode) of the child enumerations.
using TX3DNodeChildHandler = TX3DFunctionRef<void(TX3DNode* parentNode, TX3DNode* childNode)>;
// One node of the node enumerations.
using TX3DNodeHandler = TX3DFunctionRef<void(TX3DNode* node)>;
// May change the child to another node or to none.
using TX3DNodeReplaceHandler = TX3DFunctionRef<void(TX3DNode* parentNode, TX3DNode*& node)>;
// A visited node, the state stack, the record of its parent (null for the
// root); clearing the flag skips the node's children.
using TX3DTraverseHandler = TX3DFunctionRef<void(TX3DNode* node, TX3DGraphTraverseStateStack& stateStack,
                                                 const TTraverseParentInfo* parentInfo, bool& traverseIntoChildren)>;

// ---------------------------------------------------------------------------
// Access types

// In the order of their bits in interface declarations.
enum TX3DAccessType : std::uint8_t { atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput };

class TX3DAccessTypes {
public:
    constexpr TX3DAccessTypes() = default;
    constexpr TX3DAccessTypes(std::initializer_list<TX3DAccessType> types)
    {
        for (TX3DAccessType t : types)
            Include(t);
    }
    constexpr bool Contains(TX3DAccessType t) const { return (m_bits >> t) & 1u; }
    constexpr void Include(TX3DAccessType t) { m_bits = static_cast<std::uint8_t>(m_bits | (1u << t)); }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr bool operator==(const TX3DAccessTypes& o) const = default;

private:
    std::uint8_t m_bits = 0;
};

// The classic keywords that declare the access types: both the VRML 97 and
// the X3D word of each ("eventIn" and "inputOnly", ...).
TX3DKeywords AccessTypeKeywords(const TX3DAccessTypes& accessTypes);
// "inputOnly", "outputOnly", "initializeOnly", "inputOutput".
const char* AccessTypeName(TX3DAccessType accessType);

// What the scene updates when a transformation above a node changes.
enum TNodeTransformationChange : std::uint8_t {
    tcNone,
    tcSwitch,
    tcLod,
    tcTransform,
    tcGeometry,
    tcBackground,
    tcFog,
    tcViewpoint,
    tcLight,
    tcProximitySensor,
    tcVisibilitySensor
};

// ---------------------------------------------------------------------------
// Node interfaces. An interface is a C++ class that node classes derive
// from; its identifier lets a node-valued field name it as the allowed type.

struct TX3DNodeInterface {
    const char* Name;
    bool (*SupportedBy)(const TX3DNode& node);
};

template <class TInterface> bool X3DNodeSupports(const TX3DNode& node)
{
    return dynamic_cast<const TInterface*>(&node) != nullptr;
}

// The identifier of an interface class (which has a static InterfaceName).
template <class TInterface>
inline constexpr TX3DNodeInterface X3DInterfaceId{TInterface::InterfaceName, &X3DNodeSupports<TInterface>};

// ---------------------------------------------------------------------------
// Node classes: one descriptor per class, with its table of fields and events.

struct TX3DNodeClassInfo;
using TX3DNodeClass = const TX3DNodeClassInfo*;

// One row of a node class's table: a field, or an event when the access is
// inputOnly or outputOnly. Fields are created exposed only for inputOutput.
struct TX3DFieldDescriptor {
    const char* Name;
    // The field class (for an event: the class of the values it carries).
    TX3DFieldClass Type;
    TX3DAccessType Access;
    // The default in the classic encoding ("0 0 1 0", "TRUE"); null for the
    // type's zero value, for events and for node-valued fields (empty).
    const char* Default = nullptr;
    TX3DChanges Flags{};
    // Node-valued fields: the allowed node types (an interface, classes, or
    // any node when both are empty).
    const TX3DNodeInterface* AllowedInterface = nullptr;
    std::span<const TX3DNodeClass> AllowedClasses{};
    // The name used in files of one major version, when it differs.
    const char* AlternativeName = nullptr;
    std::int32_t AlternativeNameMajor = 0;
    // A negative value given to this SFFloat or SFInt32 is stored as its absolute value.
    bool NonNegative = false;
    // Makes the field itself, for classes that need more than a default text
    // (enumerations, bit masks); null for the usual construction.
    TX3DField* (*CreateProc)(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor) = nullptr;

    bool IsEvent() const { return Access == atInputOnly || Access == atOutputOnly; }
};

struct TX3DNodeClassInfo {
    // The C++ class name ("TGroupNode").
    const char* ClassName;
    const TX3DNodeClassInfo* Parent;
    // The type name in files; empty for abstract classes.
    const char* TypeName = "";
    // The virtual constructor; null for abstract classes.
    TX3DNode* (*CreateProc)(const std::string& nodeName, const std::string& baseUrl) = nullptr;
    // Whether the class serves files of a version; null: as the parent.
    bool (*IsForVersionProc)(const TX3DVersionNumber& version) = nullptr;
    // The class matches prefix + TypeName for each of these (besides what
    // its ancestors match).
    std::span<const char* const> UrnPrefixes{};
    // False: the ancestors' URNs do not name this class (an engine
    // extension is never named by the standard URN of its base).
    bool InheritsUrns = true;
    // -1: as the parent.
    std::int8_t TransformationChange = -1;
    std::int8_t Vrml1ChildrenSavedValue = -1;
    // The fields and events this class adds, in creation order.
    std::span<const TX3DFieldDescriptor> Fields{};

    // This class or a descendant of the other.
    bool InheritsFrom(TX3DNodeClass other) const;
    // This class or an ancestor has the type name (exact).
    bool InheritsFromTypeName(std::string_view typeName) const;
    // This class or an ancestor has the C++ class name (exact).
    bool InheritsFromClassName(std::string_view className) const;
    std::string NodeTypeName() const { return TypeName; }
    bool IsForVersion(const TX3DVersionNumber& version) const;
    // Some class along the parent chain has a prefix with which the URN is
    // exactly that prefix followed by its type name.
    bool MatchesUrn(std::string_view urn) const;
    // The URN is one of this class's own prefixes followed by its own type name.
    bool MatchesOwnUrn(std::string_view urn) const;
    TNodeTransformationChange TransformationChangeKind() const;
    bool Vrml1ChildrenSaved() const;
    // A new node of the class; EInternalError for an abstract class. The
    // fields of all the tables along the class chain take one block (a node
    // made by its constructor alone gives each table a block of its own).
    TX3DNode* Create(const std::string& nodeName, const std::string& baseUrl) const;
};

// The virtual constructor of a concrete class.
template <class TNodeClass> TX3DNode* X3DNewNode(const std::string& nodeName, const std::string& baseUrl)
{
    return new TNodeClass(nodeName, baseUrl);
}

// The descriptor of a concrete class that names nothing beyond its type,
// table and URNs (the version, transformation and VRML 1.0 choices are the
// parent's).
template <class TNode>
constexpr TX3DNodeClassInfo X3DComponentClass(const char* className, const TX3DNodeClassInfo* parent,
                                              const char* typeName, std::span<const TX3DFieldDescriptor> fields,
                                              std::span<const char* const> urns)
{
    return {.ClassName = className,
            .Parent = parent,
            .TypeName = typeName,
            .CreateProc = &X3DNewNode<TNode>,
            .UrnPrefixes = urns,
            .Fields = fields};
}

// Defines the descriptor of such a class, named as the class is.
#define X3D_COMPONENT_CLASS(Class, Parent, typeName, fields, urns)                                                     \
    constinit const TX3DNodeClassInfo Class::ClassInfo =                                                               \
        X3DComponentClass<Class>(#Class, &Parent::ClassInfo, typeName, fields, urns)

// Defines the descriptor of an abstract class, named as the class is, with
// the members of TX3DNodeClassInfo after Parent that it sets (designated,
// in their order).
#define X3D_ABSTRACT_CLASS(Class, ParentClass, ...)                                                                    \
    constinit const TX3DNodeClassInfo Class::ClassInfo = {                                                             \
        .ClassName = #Class, .Parent = &ParentClass::ClassInfo __VA_OPT__(, ) __VA_ARGS__}

// Defines the descriptor of a concrete class, named and made as the class
// is, with the members after CreateProc that it sets (designated, in their
// order): the version test, URNs, transformation and VRML 1.0 choices, table.
#define X3D_CONCRETE_CLASS(Class, ParentClass, typeName, ...)                                                          \
    constinit const TX3DNodeClassInfo Class::ClassInfo = {.ClassName = #Class,                                         \
                                                          .Parent = &ParentClass::ClassInfo,                           \
                                                          .TypeName = typeName,                                        \
                                                          .CreateProc = &X3DNewNode<Class> __VA_OPT__(, ) __VA_ARGS__}

// The version tests of the class descriptors.
bool X3DVersionVrml1(const TX3DVersionNumber& version);  // major 1 and below
bool X3DVersionAboveVrml1(const TX3DVersionNumber& version);  // major 2 and above
bool X3DVersionVrml97(const TX3DVersionNumber& version);  // major 2 exactly
bool X3DVersionX3D(const TX3DVersionNumber& version);  // major 3 and above

// Declares the descriptor of a node class and the override that reports it.
#define X3D_NODE_CLASS(Class)                                                                                          \
public:                                                                                                                \
    static const TX3DNodeClassInfo ClassInfo;                                                                          \
    TX3DNodeClass NodeClass() const override                                                                           \
    {                                                                                                                  \
        return &ClassInfo;                                                                                             \
    }

// ---------------------------------------------------------------------------
// Lists

class TX3DNodeList : public TZidariObjectList<TX3DNode> {
public:
    explicit TX3DNodeList(bool ownsNodes) : TZidariObjectList<TX3DNode>(ownsNodes) { }

    // Nothing for an empty name; else the first node of that name (exact).
    TX3DNode* FindName(std::string_view name) const;
    void AddIfAbsent(TX3DNode* node);
    // The same node objects in the same order.
    bool Equals(const TX3DNodeList& other) const;
    // Clears, then appends the nodes of the other in order.
    void Assign(const TX3DNodeList& other);
    // Frees the nodes of the list that nothing references (the keep-alive
    // count is not looked at), then the list; the variable becomes null.
    static void FreeUnusedAndNil(TX3DNodeList*& list);
};

// What one deep copy has copied so far: the copy of the i-th node of
// Originals is the i-th node of Copies, so a node shared in the source is
// shared in the copy.
class TX3DSharedBodyNodes;

class TX3DNodeDeepCopyState {
public:
    TX3DNodeList Originals{false};
    TX3DNodeList Copies{false};
    // Nodes the copy holds as they are, not copied (a PROTO body's parts
    // that are the same in every instance); null: every node is copied.
    const TX3DSharedBodyNodes* SharedNodes = nullptr;
    // Twins among them are held once (see TX3DSharedBodyNodes::TwinOf).
    bool MergeTwins = false;

    // The copy made of the node in this state, else its DeepCopyCore.
    TX3DNode* DeepCopy(TX3DNode* node);
    // Records the pair; DeepCopyCore does it before copying below the node.
    void Add(TX3DNode* original, TX3DNode* copy);
    // Room for that many pairs, for a copy whose size is known (a PROTO body).
    void Reserve(std::int32_t count);
    // The copy made of the node so far; null when none.
    TX3DNode* CopyOf(const TX3DNode* original) const;

private:
    // Index of each original in Originals: a body of thousands of nodes
    // would make a search of the list quadratic. Open addressing in one
    // array: a PROTO instance copies its whole body, and a table that
    // allocates an entry per node costs that copy a tenth of its time.
    struct TIndexSlot {
        const TX3DNode* Original = nullptr;
        std::int32_t Index = 0;
    };
    // The node's slot, else the empty one where it would go.
    std::size_t SlotIndex(const TX3DNode* node) const;
    void Rehash(std::size_t capacity);

    std::vector<TIndexSlot> m_index;
};

class TX3DNodeClassesList {
public:
    TX3DNodeClassesList() = default;
    TX3DNodeClassesList(const TX3DNodeClassesList& other) { *this = other; }
    TX3DNodeClassesList& operator=(const TX3DNodeClassesList& other);

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TX3DNodeClass Items(std::int32_t index) const;
    void Add(TX3DNodeClass nodeClass);
    void AssignArray(std::span<const TX3DNodeClass> classes);
    // The classes of a table that outlives the list (a class descriptor's
    // row), used where they lie: every node-valued field of every node has
    // such a list.
    void ReferToArray(std::span<const TX3DNodeClass> classes);
    // The first index whose class is the node's class or an ancestor of it.
    std::int32_t IndexOfAnyAncestor(const TX3DNode* node) const;

private:
    // The items: m_owned, or the table referred to.
    std::span<const TX3DNodeClass> m_items;
    std::vector<TX3DNodeClass> m_owned;
};

// A list of the items a node owns, typed for its kind of item.
template <class TItem> class TX3DItemListOf : public TX3DFileItemList {
public:
    explicit TX3DItemListOf(bool ownsItems) : TX3DFileItemList(ownsItems) { }
    TItem* Items(std::int32_t index) const { return static_cast<TItem*>(TX3DFileItemList::Items(index)); }
    TItem* operator[](std::int32_t index) const { return Items(index); }
};
using TX3DPrototypeBaseList = TX3DItemListOf<TX3DPrototypeBase>;
using TX3DRouteList = TX3DItemListOf<TX3DRoute>;

// A handler called with a node that is being destroyed. The node's class
// parts are gone by then: only its identity and its name are to be used.
struct TNodeDestructionNotification {
    void (*Code)(void* data, TX3DNode* node) = nullptr;
    void* Data = nullptr;
    bool operator==(const TNodeDestructionNotification& o) const { return Code == o.Code && Data == o.Data; }
};

template <class TClass, void (TClass::*Method)(TX3DNode* node)>
TNodeDestructionNotification MakeNodeDestructionNotification(TClass* object)
{
    TNodeDestructionNotification n;
    n.Code = [](void* data, TX3DNode* node) { (static_cast<TClass*>(data)->*Method)(node); };
    n.Data = object;
    return n;
}

class TNodeDestructionNotificationList : public TZidariValueList<TNodeDestructionNotification> {
public:
    // Deletes the first equal handler; its former index, -1 when absent.
    std::int32_t Remove(const TNodeDestructionNotification& handler);
    // Calls the handlers in list order.
    void ExecuteAll(TX3DNode* node) const;
};

// The process-wide handlers called for every node destroyed; null before
// the node unit is initialised and after it is finalised.
TNodeDestructionNotificationList* AnyNodeDestructionNotifications();

// ---------------------------------------------------------------------------
// Field slots: where a class keeps its typed reference to each field and
// event it creates from its table.

class TX3DFieldSlot {
public:
    template <class T>
    TX3DFieldSlot(T*& slot)  // NOLINT: implicit on purpose
        : m_slot(&slot), m_access(&Access<T>)
    {
    }
    // EInternalError when the item is not of the slot's class.
    void Set(TX3DFieldOrEvent* item) const { m_access(m_slot, item); }
    // What the member holds now.
    TX3DFieldOrEvent* Held() const { return m_access(m_slot, nullptr); }

private:
    // Stores the item when one is given; returns what the member holds.
    template <class T> static TX3DFieldOrEvent* Access(void* slot, TX3DFieldOrEvent* item)
    {
        T*& member = *static_cast<T**>(slot);
        if (item) {
            // Nearly every slot is of its item's very class.
            T* typed = typeid(*item) == typeid(T) ? static_cast<T*>(item) : dynamic_cast<T*>(item);
            if (!typed)
                RaiseSlotMismatch(item);
            member = typed;
        }
        return member;
    }
    [[noreturn]] static void RaiseSlotMismatch(TX3DFieldOrEvent* item);

    void* m_slot;
    TX3DFieldOrEvent* (*m_access)(void* slot, TX3DFieldOrEvent* item);
};

// ---------------------------------------------------------------------------
// Field declarations: each field and event of a node class is declared once,
// in a list macro X3D_FIELDS_<class>(FIELD, EVENT) beside the class, an
// entry per line,
//
//     FIELD(TSFFloat, Shininess, "shininess", atInputOutput, .Default = "0.2", .Flags = MaterialFlags)
//     EVENT(TSFBoolEvent, IsActive, "isActive", atOutputOnly)
//
// each giving the member's class, its name after Fd or Event, the name
// in files, the access, and the rest of its row (the members of
// TX3DFieldDescriptor after Access, designated, in their order). The list
// makes the members in the class body (X3D_DECLARE_FIELDS), the rows of the
// class table in the .cpp, where the names the rows use are defined
// (X3D_FIELD_ROWS), and the items in the constructor
// (X3D_CREATE_DECLARED_FIELDS), all in the list's order, which is the order
// of the fields in files. A row's field class is the member's class, or for
// an event the class of the values its member's class carries.
//
// Members that a shared base keeps for the tables of several classes are a
// list of their own, which the base declares; each class's list takes it in
// where its entries stand in files, and the class declares only the rest
// (its own lists).

// The field class an event member's class carries: its TFieldType, any
// field for a plain TX3DEvent.
template <class TEventMember> struct TX3DEventRowType {
    using Type = typename TEventMember::TFieldType;
};
template <> struct TX3DEventRowType<TX3DEvent> {
    using Type = TX3DField;
};

#define X3D_FIELD_MEMBER(MemberClass, Member, ...) MemberClass* Fd##Member = nullptr;
#define X3D_EVENT_MEMBER(MemberClass, Member, ...) MemberClass* Event##Member = nullptr;
#define X3D_DECLARE_FIELDS(list) list(X3D_FIELD_MEMBER, X3D_EVENT_MEMBER)

#define X3D_FIELD_ROW(MemberClass, Member, name, access, ...)                                                          \
    {.Name = name, .Type = &MemberClass::ClassInfo, .Access = access __VA_OPT__(, ) __VA_ARGS__},
#define X3D_EVENT_ROW(MemberClass, Member, name, access, ...)                                                          \
    {.Name = name,                                                                                                     \
     .Type = &TX3DEventRowType<MemberClass>::Type::ClassInfo,                                                          \
     .Access = access __VA_OPT__(, ) __VA_ARGS__},
#define X3D_FIELD_ROWS(list) list(X3D_FIELD_ROW, X3D_EVENT_ROW)

#define X3D_FIELD_SLOT(MemberClass, Member, ...) Fd##Member,
#define X3D_EVENT_SLOT(MemberClass, Member, ...) Event##Member,
#define X3D_FIELD_SLOT_NAME(MemberClass, Member, ...) "Fd" #Member ","
#define X3D_EVENT_SLOT_NAME(MemberClass, Member, ...) "Event" #Member ","
// Creates the fields and events of the class's table into the members the
// list declares (see CreateFields).
#define X3D_CREATE_DECLARED_FIELDS(list) X3D_CREATE_DECLARED_FIELDS_OF(ClassInfo, list)
// The same for the table of the class given, which shares this list: a
// shared base making the fields of each of its classes' tables.
#define X3D_CREATE_DECLARED_FIELDS_OF(nodeClass, list)                                                                 \
    CreateFields(nodeClass, {list(X3D_FIELD_SLOT, X3D_EVENT_SLOT)}, list(X3D_FIELD_SLOT_NAME, X3D_EVENT_SLOT_NAME))

// A new field of the descriptor's class with its name, default, access,
// alternative name and change flags; the caller owns it.
TX3DField* CreateX3DFieldFromDescriptor(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor);
// A new event of the descriptor; the caller owns it.
TX3DEvent* CreateX3DEventFromDescriptor(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor);

// ---------------------------------------------------------------------------
// The node

// What an expanded prototype instance keeps of where it came from.
struct TX3DInstanceLinks {
    // The node is the expansion of a prototype instance; it owns the
    // prototype node it came from and the rest of the copied body.
    bool IsPrototypeInstance = false;
    // The links are those of the expanded first node of this prototype
    // node's body, taken over to be freed with it: this node is not the
    // expansion of SourceNode and is written as itself.
    bool TakenOver = false;
    TX3DNode* SourceNode = nullptr;
    TX3DNode* Helpers = nullptr;
};

// The parts of a node that nearly every node of a read scene leaves empty,
// made when the node is first given one of them: VRML 1.0 children and
// parents, the statements read inside the node, its interface declarations,
// the field that takes XML CDATA text, the links of an expanded prototype
// instance, and who hears of the node's destruction.
class TX3DNodeRareParts {
public:
    TX3DNodeRareParts();
    ~TX3DNodeRareParts();
    TX3DNodeRareParts(const TX3DNodeRareParts&) = delete;
    TX3DNodeRareParts& operator=(const TX3DNodeRareParts&) = delete;

    TX3DNodeList Vrml1Children{false};
    TX3DNodeList Vrml1Parents{false};
    TX3DPrototypeBaseList Prototypes{true};
    TX3DRouteList Routes{true};
    TX3DFileItemList ImportItems{true};
    TX3DFileItemList ExportItems{true};
    TNodeDestructionNotificationList DestructionNotifications;
    TX3DAccessTypes DeclarationAccessTypes;
    std::unique_ptr<TX3DInterfaceDeclarationList> InterfaceDeclarations;
    TMFString* CDataField = nullptr;
    TX3DInstanceLinks Instance;
};

class TX3DNode : public TX3DPositionedFileItem, public IX3DFieldParentNode {
public:
    static const TX3DNodeClassInfo ClassInfo;

    // The fields and events are made by the constructors of the classes, each
    // from its own table after its ancestors' (see CreateFields).
    TX3DNode(const std::string& nodeName, const std::string& baseUrl);
    ~TX3DNode() override;

    // Nodes made while reading lie in the slabs their fields take memory
    // from (see TX3DNodeFieldBlock::TSharedSlabs): thousands of nodes cost a
    // few allocations, and each lies beside its fields.
    static void* operator new(std::size_t size) { return TX3DNodeFieldBlock::AllocateLoose(size); }
    static void operator delete(void* node) noexcept { TX3DNodeFieldBlock::FreeLoose(node); }

    // The field or event lies in the memory the node made its table's items in.
    bool MadeInFieldBlock(const TX3DFieldOrEvent& item) const { return m_fieldBlock.Holds(&item); }

    // The descriptor of the node's class.
    virtual TX3DNodeClass NodeClass() const { return &ClassInfo; }
    const char* ClassName() const override { return NodeClass()->ClassName; }

    // The DEF name; empty when unnamed.
    std::string NodeName;
    // Relative URLs of the node are resolved against it; shared by the
    // nodes of a file.
    TX3DSharedText BaseUrl;
    // The parent's field into which the XML reader puts the node.
    TX3DLastingText DefaultContainerField;
    // The node may hold VRML 1.0 children; children written in its body
    // become VRML 1.0 children.
    bool Vrml1ChildrenAllowed = false;
    bool Vrml1ChildrenParsed = false;
    // Visit mark of prototype expansion.
    bool ExpansionMark = false;

    // The field that receives the XML CDATA text of the node; none for most.
    TMFString* CDataField() const { return m_rare ? m_rare->CDataField : nullptr; }
    void SetCDataField(TMFString* field);

    // The node is the expansion of a prototype instance (see TX3DInstanceLinks).
    bool IsPrototypeInstance() const { return m_rare && m_rare->Instance.IsPrototypeInstance; }
    TX3DNode* InstanceSourceNode() const { return m_rare ? m_rare->Instance.SourceNode : nullptr; }
    TX3DNode* InstanceHelpers() const { return m_rare ? m_rare->Instance.Helpers : nullptr; }
    bool InstanceLinksTakenOver() const { return m_rare && m_rare->Instance.TakenOver; }
    // The node owns the nodes the links name from now on; those of its
    // former links are not freed (they have been handed on).
    void SetInstanceLinks(const TX3DInstanceLinks& links);

    // --- type name, messages, URLs

    // The type name as written in files.
    virtual std::string NodeTypeName() const { return NodeClass()->NodeTypeName(); }
    // NodeTypeName, and "(" + NodeName + ")" when named: Transform(Door).
    std::string DisplayName() const override;
    // A leading "//" is cut, the rest resolved against BaseUrl.
    std::string ResolveUrl(const std::string& url) const;

    // --- the scene

    TX3DEventsEngine* Scene() const override { return m_scene; }
    void SetScene(TX3DEventsEngine* scene) { m_scene = scene; }

    // --- fields and events

    TX3DFieldList& Fields() { return m_fields; }
    const TX3DFieldList& Fields() const { return m_fields; }
    TX3DEventList& Events() { return m_events; }
    const TX3DEventList& Events() const { return m_events; }
    std::int32_t FieldsCount() const { return m_fields.Count(); }
    TX3DField* Field(std::int32_t index) const { return m_fields.Items(index); }
    // The field (alternative names included), else an exposed field's event,
    // else an event; null when none.
    TX3DFieldOrEvent* FindFieldOrEvent(std::string_view name) const;
    // An exposed field's event, else an event; null when none.
    TX3DEvent* FindEvent(std::string_view name) const;
    // The field of that name; null when none.
    TX3DField* FindField(std::string_view name) const;

    // --- lifetime

    // Frees the node when nothing references it and its keep-alive count is 0.
    // Inside the destructor of a node it is freed when that destructor is
    // done, so that freeing a graph is a loop, not a recursion as deep as
    // the graph.
    static void FreeWhenUnreferenced(TX3DNode* node);
    // Frees the node as FreeWhenUnreferenced does once it is unreferenced.
    static void FreeNode(TX3DNode* node);
    // Asks for what RemoveParentField and freeing read first to be brought
    // near the processor: a holder freeing many nodes asks a few ahead.
    void PrefetchForRelease() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_parentFields);
        __builtin_prefetch(&m_fieldBlock);
    }
    std::int32_t KeepAliveCount() const { return m_keepAliveCount; }
    void IncKeepAlive() { ++m_keepAliveCount; }
    // Does not free: the holder calls FreeWhenUnreferenced when it wants.
    void DecKeepAlive() { --m_keepAliveCount; }

    // The node-valued fields (of other nodes) holding this node, one entry per reference.
    void AddParentField(TX3DField* field);
    // Removes the first entry, then frees the node when unreferenced;
    // ECheckFailed "RemoveParentField: parent not found" when absent.
    void RemoveParentField(TX3DField* field);
    TX3DField* GetParentField(std::int32_t index) const { return m_parentFields.Items(index); }
    std::int32_t ParentFieldsCount() const { return m_parentFields.Count(); }

    // VRML 1.0 children. Adding needs Vrml1ChildrenAllowed (ECheckFailed
    // "Node <type> is not allowed to have child node of type <type>").
    void InsertVrml1Child(std::int32_t index, TX3DNode* child);
    void AddVrml1Child(TX3DNode* child) { InsertVrml1Child(Vrml1ChildrenCount(), child); }
    // The child loses this parent, and is freed when unreferenced.
    void RemoveVrml1Child(std::int32_t index);
    void SetVrml1Child(std::int32_t index, TX3DNode* child);
    void RemoveAllVrml1Children();
    TX3DNode* GetVrml1Child(std::int32_t index) const { return Rare().Vrml1Children.Items(index); }
    std::int32_t Vrml1ChildrenCount() const { return m_rare ? m_rare->Vrml1Children.Count() : 0; }
    TX3DNode* GetVrml1Parent(std::int32_t index) const { return Rare().Vrml1Parents.Items(index); }
    std::int32_t Vrml1ParentsCount() const { return m_rare ? m_rare->Vrml1Parents.Count() : 0; }

    // --- statements read inside the node (owned)

    // The const lists of a node that has none are a lasting empty list; the
    // others make the node's rare parts: a walk that only reads asks
    // through a const node.
    TX3DPrototypeBaseList& Prototypes() { return MakeRare().Prototypes; }
    const TX3DPrototypeBaseList& Prototypes() const { return Rare().Prototypes; }
    TX3DRouteList& Routes() { return MakeRare().Routes; }
    const TX3DRouteList& Routes() const { return Rare().Routes; }
    TX3DFileItemList& ImportItems() { return MakeRare().ImportItems; }
    const TX3DFileItemList& ImportItems() const { return Rare().ImportItems; }
    TX3DFileItemList& ExportItems() { return MakeRare().ExportItems; }
    const TX3DFileItemList& ExportItems() const { return Rare().ExportItems; }

    // Access types for which interface declarations are accepted in the
    // body; the declarations list exists exactly while they are not empty.
    const TX3DAccessTypes& DeclarationAccessTypes() const { return Rare().DeclarationAccessTypes; }
    void SetDeclarationAccessTypes(const TX3DAccessTypes& value);
    TX3DInterfaceDeclarationList* InterfaceDeclarations() const
    {
        return m_rare ? m_rare->InterfaceDeclarations.get() : nullptr;
    }

    // Called when this node is destroyed.
    TNodeDestructionNotificationList& DestructionNotifications() { return MakeRare().DestructionNotifications; }

    // --- virtual operations

    // The active children (the chosen one of a Switch ...); the base reports
    // the VRML 1.0 children in order.
    virtual void EnumerateActiveChildren(const TX3DNodeChildHandler& handler);
    // What the traversal visits below the node.
    virtual void EnumerateActiveChildrenForTraverse(const TX3DNodeChildHandler& handler,
                                                    TX3DGraphTraverseStateStack& stateStack)
    {
        EnumerateActiveChildren(handler);
    }
    // Around the traversal of the node's children: Before and Middle call
    // the inherited operation first, After last.
    virtual void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack);
    virtual void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) { }
    virtual void AfterTraverse(TX3DGraphTraverseStateStack& stateStack);
    // --- reading

    // The classic body: "{", its items, "}" (the lexer stands on the "{").
    virtual void ParseNodeBody(TX3DLexer& lexer, TX3DReaderNames& reader);
    // One item of a classic body at the current token; false (nothing
    // consumed) when the token starts no item this node knows.
    virtual bool ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader, std::int32_t position);
    // The XML body: attributes (field values), child elements (nodes,
    // statements, field declarations) and CDATA text.
    virtual void ParseNodeBodyXml(const pugi::xml_node& element, TX3DReaderNames& reader);
    // Called when the body has been read, with the reader's names.
    virtual void ParseAfter(TX3DReaderNames& reader) { }
    // A declaration read in the body was appended to InterfaceDeclarations;
    // the base lists its field or event in Fields or Events (not owning it).
    virtual void InterfaceDeclarationAdded(TX3DInterfaceDeclaration* declaration);
    // False, with a warning, when the node has a field or event of the
    // declaration's name already: the declaration is then left out.
    bool DeclaresNewName(const TX3DInterfaceDeclaration& declaration) const;

    // --- copying

    // A new node of the same class, name and base URL (its fields are the
    // class's defaults); the caller owns it.
    virtual TX3DNode* DeepCopyCreate(TX3DNodeDeepCopyState& copyState);
    // A copy of the node and everything below it that keeps the sharing of
    // the source (a node used twice is copied once); no parents, the
    // caller owns it. Copied prototype nodes keep their declarations alive.
    TX3DNode* DeepCopy();
    // The copy of this one node with the state (see DeepCopy).
    virtual TX3DNode* DeepCopyCore(TX3DNodeDeepCopyState& copyState);

    // --- saving

    // SaveNodeToStream with no container field, then (classic) a line end.
    void SaveToStream(TX3DWriter& writer) override;
    // The node, or USE of it when the writer's names hold it already. The
    // container field is the name of the field holding the node (XML only).
    virtual void SaveNodeToStream(TX3DWriter& writer, const std::string& containerField);
    // The items written inside the node, in the order they are written.
    void ItemsToSave(TX3DFileItemList& items) const;

    // --- enumeration and search

    // VRML 1.0 children; then each SFNode value and MFNode item in field
    // order; then, for an expanded prototype instance, its prototype node and helpers.
    void EnumerateAllChildren(const TX3DNodeChildHandler& handler);
    void EnumerateChildren(const TX3DNodeChildHandler& handler, bool onlyActive);
    // This node and every node below it, depth first, parents first; a node
    // reached along several paths is reported once per path.
    void EnumerateNodes(const TX3DNodeHandler& handler, bool onlyActive);
    // Only nodes of the class or a class derived from it.
    void EnumerateNodes(TX3DNodeClass nodeClass, const TX3DNodeHandler& handler, bool onlyActive);
    // Only such nodes whose NodeName is the name.
    void EnumerateNodes(TX3DNodeClass nodeClass, std::string_view seekNodeName, const TX3DNodeHandler& handler,
                        bool onlyActive);
    // The first node of the walk of that class and name; null when none.
    TX3DNode* TryFindNode(TX3DNodeClass nodeClass, std::string_view nodeName, bool onlyActive);
    // The same; EX3DNotFound "Node name "%s" not found" when none.
    TX3DNode* FindNode(TX3DNodeClass nodeClass, std::string_view nodeName, bool onlyActive);
    // The node is this one or is met in the walk.
    bool IsNodePresent(const TX3DNode* node, bool onlyActive);
    // Offers every child to the handler; replaced children are not
    // descended into. The number of replacements.
    std::int32_t ReplaceChildNodes(const TX3DNodeReplaceHandler& handler);

    // --- traversal

    // With the process-wide state stack: one cleared state for this call.
    void Traverse(TX3DNodeClass nodeClass, const TX3DTraverseHandler& handler);
    // This node and its active descendants; the stack's top is the state at this node.
    void TraverseWithStack(TX3DGraphTraverseStateStack& stateStack, TX3DNodeClass nodeClass,
                           const TX3DTraverseHandler& handler, const TTraverseParentInfo* parentInfo = nullptr);
    // Only this node's active children (this node gets no hooks and no call).
    void TraverseChildren(TX3DGraphTraverseStateStack& stateStack, TX3DNodeClass nodeClass,
                          const TX3DTraverseHandler& handler, const TTraverseParentInfo* parentInfo = nullptr);

    // Hears every class table a node makes: the class, the names of its
    // members (as a list declares them, each followed by a comma; null for
    // a table made by CreateStoredFields) and their slots, which hold the items
    // made by then. Set by tests only, while no other thread makes nodes;
    // null otherwise, when a table costs one load of it.
    using TFieldBindingObserver = void (*)(const TX3DNodeClassInfo& nodeClass, const char* memberNames,
                                           std::span<const TX3DFieldSlot> slots);
    static void ObserveFieldBindings(TFieldBindingObserver observer);

protected:
    // Creates the fields and events of the class's table, in order, and
    // stores each in its slot (one slot per row, in table order). Every
    // class's constructor calls it for its own table, through
    // X3D_CREATE_DECLARED_FIELDS, which gives the members' names.
    void CreateFields(const TX3DNodeClassInfo& nodeClass, std::initializer_list<TX3DFieldSlot> slots,
                      const char* memberNames);
    // The same for a class whose fields only store what is read and
    // written: no member keeps them, they are reached by name.
    void CreateStoredFields(const TX3DNodeClassInfo& nodeClass);

private:
    // The rows of the class's table, each stored in its slot when slots are given.
    void CreateTableFields(const TX3DNodeClassInfo& nodeClass, const TX3DFieldSlot* slots);
    // Destroys it in place when it lies in the field block, else deletes it.
    void FreeFieldOrEvent(TX3DFieldOrEvent* item);
    // Frees the items of the list not made by interface declarations.
    template <class TList> void FreeOwnItems(const TList& items);
    void CheckVrml1ChildAllowed(const TX3DNode* child) const;
    // The current token of the classic body begins an item that may follow
    // an interface declaration: a field or event of the node, a declaration
    // or a statement.
    bool StartsBodyItem(const TX3DLexer& lexer) const;
    // The VRML 1.0 extension statements "fields [...]" and "isA [...]",
    // read and dropped.
    void ParseVrml1FieldsDeclaration(TX3DLexer& lexer);
    void ParseIsAList(TX3DLexer& lexer, TX3DReaderNames& reader);
    void SaveClassic(TX3DWriter& writer);
    void SaveXml(TX3DWriter& writer, const std::string& containerField);
    void MakeIsPairs(const TX3DWriter& writer, std::vector<std::pair<std::string, std::string>>& pairs) const;
    void EnumerateNodesWalk(const TX3DNodeHandler& visit, bool onlyActive);
    // The rare parts, or lasting empty ones when the node has none.
    const TX3DNodeRareParts& Rare() const { return m_rare ? *m_rare : NoRareParts(); }
    static const TX3DNodeRareParts& NoRareParts();
    TX3DNodeRareParts& MakeRare()
    {
        if (!m_rare)
            m_rare = std::make_unique<TX3DNodeRareParts>();
        return *m_rare;
    }

    std::int32_t m_keepAliveCount = 0;
    TX3DNodeParentFields m_parentFields;
    // The fields and events of the class tables, and the two lists' room;
    // the items are destroyed by the destructor before the block goes.
    TX3DNodeFieldBlock m_fieldBlock;
    TX3DFieldList m_fields{false, &m_fieldBlock};
    TX3DEventList m_events{false, &m_fieldBlock};
    std::unique_ptr<TX3DNodeRareParts> m_rare;
    TX3DEventsEngine* m_scene = nullptr;
};

// The node (null allowed) is freed when nothing references it; the
// variable becomes null first.
void FreeWhenUnreferencedAndNil(TX3DNode*& node);
