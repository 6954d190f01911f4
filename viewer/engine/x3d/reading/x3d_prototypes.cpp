#include "viewer/engine/x3d/reading/x3d_prototypes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

void Warning(int kind, const std::string& message)
{
    OnWarning(kind, "VRML/X3D", message);
}

// The estimate of the memory a copy of a node takes: the node with its
// tables, each field or event (exposed events are made only when asked
// for), and the values the fields hold (items, text, pixels); and what the
// scene makes by the first frame for each place of a shape node (the shape
// with its states, boxes, arrays and drawing resources). Measured on the
// viewer's first frame of 4,000 more instances of a body of 24 placed boxes
// (25 Transforms copied and one of the 24 twin Shapes, Appearances and
// Materials; the Boxes shared, their shapes sharing one set of arrays),
// the estimate is 1.00 of what the process takes; with one texture on the
// boxes, whose shape then has arrays of its own, 0.95. A node adds little
// to its fields: what it rarely has is made only when it has it.
constexpr std::int64_t BytesPerNode = 80;
constexpr std::int64_t BytesPerFieldOrEvent = 88;
constexpr std::int64_t BytesPerShapePlace = 1280;
constexpr std::int64_t BytesPerOwnArrays = 8192;

// Costs past any budget stay there without overflowing.
constexpr std::int64_t UnboundedBytes = std::numeric_limits<std::int64_t>::max() / 4;
constexpr std::int32_t UnboundedDepth = std::numeric_limits<std::int32_t>::max() / 4;

std::int64_t AddBytes(std::int64_t a, std::int64_t b)
{
    return std::min(UnboundedBytes, a + b);
}

std::int64_t NodeBytes(TX3DNode& node)
{
    std::int64_t bytes = BytesPerNode + BytesPerFieldOrEvent * (node.Fields().Count() + node.Events().Count());
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i)
        bytes = AddBytes(bytes, static_cast<std::int64_t>(node.Fields().Items(i)->ValueBytes()));
    return bytes;
}

// What the scene makes for each place of a shape node by its first frame:
// the shape with its states, boxes and drawing resources, and the arrays
// and buffers of its own that a textured or shaded appearance takes (other
// shapes share those of their geometry). A twin is another place of its
// twin's copy, whose arrays it shares.
std::int64_t SceneBytes(const TX3DNode& node, bool twin)
{
    const auto* shape = dynamic_cast<const TAbstractShapeNode*>(&node);
    if (!shape)
        return 0;
    const TAppearanceNode* appearance = shape->GetAppearance();
    const bool ownArrays =
        !twin && appearance && (appearance->FdTexture->Value() || appearance->FdShaders->Count() > 0);
    return BytesPerShapePlace + (ownArrays ? BytesPerOwnArrays : 0);
}

TX3DPrototypeNode* DeferredInstance(TX3DNode* node)
{
    if (node->NodeClass() != &TX3DPrototypeNode::ClassInfo)
        return nullptr;
    auto* instance = static_cast<TX3DPrototypeNode*>(node);
    return instance->ExpansionDeferred() ? instance : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TX3DPrototypeBase

TX3DPrototypeBase::TX3DPrototypeBase() = default;
TX3DPrototypeBase::~TX3DPrototypeBase() = default;

namespace {

// A declaration whose body uses the one declared before it frees that one
// as it goes, when nothing else holds it: a chain of thousands would be
// freed by a recursion as deep. The declarations freed while one is being
// freed wait for it, in order.
void FreeDeclaration(TX3DPrototypeBase* prototype)
{
    thread_local std::vector<TX3DPrototypeBase*>* pending = nullptr;
    if (pending) {
        pending->push_back(prototype);
        return;
    }
    std::vector<TX3DPrototypeBase*> queue{prototype};
    pending = &queue;
    for (std::size_t i = 0; i < queue.size(); ++i)
        delete queue[i];
    pending = nullptr;
}

}  // namespace

void TX3DPrototypeBase::RemoveUser()
{
    --m_users;
    if (m_users == 0 && m_ownerGone)
        FreeDeclaration(this);
}

void TX3DPrototypeBase::ReleaseByOwner()
{
    if (m_users == 0)
        FreeDeclaration(this);
    else
        m_ownerGone = true;
}

void TX3DPrototypeBase::ParseInterfaceDeclarations(bool external, TX3DLexer& lexer, TX3DReaderNames& reader)
{
    const auto startsDeclaration = [&lexer] { return IsInterfaceDeclarationKeyword(lexer); };
    while (lexer.TokenKind() != tkCloseBracket) {
        auto declaration = std::make_unique<TX3DInterfaceDeclaration>(nullptr);
        // The declaration names its expected keywords in its own error.
        if (declaration->ParseOrPassOver(lexer, reader, !external, false, startsDeclaration))
            AddInterfaceDeclaration(std::move(declaration));
    }
    lexer.NextToken();
    BaseUrl = reader.BaseUrl;
}

void TX3DPrototypeBase::ParseInterfaceDeclarationsXml(bool external, const pugi::xml_node& element,
                                                      TX3DReaderNames& reader)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::string_view(child.name()) != "field") {
            Warning(wtMajor, "X3D XML: only <field> elements expected in prototype interface");
            continue;
        }
        auto declaration = std::make_unique<TX3DInterfaceDeclaration>(nullptr);
        if (declaration->ParseXmlOrWarn(child, reader, !external))
            AddInterfaceDeclaration(std::move(declaration));
    }
}

void TX3DPrototypeBase::AddInterfaceDeclaration(std::unique_ptr<TX3DInterfaceDeclaration> declaration)
{
    // Instances find a field by its name, so the first of one name is the
    // only one they could ever reach.
    if (const TX3DFieldOrEvent* item = declaration->FieldOrEvent)
        for (std::int32_t i = 0; i < m_interfaceDeclarations.Count(); ++i)
            if (const TX3DFieldOrEvent* before = m_interfaceDeclarations[i]->FieldOrEvent;
                before && before->Name() == item->Name()) {
                Warning(wtMajor,
                        Format("Prototype \"%s\" declares \"%s\" more than once: only the first is used",
                               {Name, item->Name()}));
                return;
            }
    m_interfaceDeclarations.Add(declaration.release());
}

void TX3DPrototypeBase::SaveInterfaceDeclarationsToStream(TX3DWriter& writer, bool external) const
{
    if (writer.Encoding() == TX3DEncoding::xeClassic)
        writer.Writeln("[");
    writer.IncIndent();
    for (std::int32_t i = 0; i < m_interfaceDeclarations.Count(); ++i)
        m_interfaceDeclarations[i]->IDeclSaveToStream(writer, !external);
    writer.DecIndent();
    if (writer.Encoding() == TX3DEncoding::xeClassic)
        writer.WritelnIndent("]");
}

// ---------------------------------------------------------------------------
// TX3DPrototype

TX3DPrototype::~TX3DPrototype() = default;

void TX3DPrototype::Parse(TX3DLexer& lexer, TX3DReaderNames& reader)
{
    lexer.NextToken();
    lexer.RequireToken(tkName, "prototype name");
    Name = lexer.TokenNameText();
    lexer.NextToken();
    lexer.RequireToken(tkOpenBracket);
    lexer.NextToken();
    ParseInterfaceDeclarations(false, lexer, reader);

    lexer.RequireToken(tkOpenBrace);
    lexer.NextToken();
    Node.reset();
    m_bodyNodeCount = -1;
    m_isClauseBodyNodes.reset();
    m_isClauseBodyNodesDecided = false;
    {
        // DEF names of the body are its own; the prototypes declared so far
        // are usable inside it.
        const TX3DNodeNestingLevel level(
            [&lexer](const std::string& message) { throw EX3DParserError(lexer, message); },
            TX3DNestingKind::PrototypeBody);
        std::unique_ptr<TX3DReaderNames> scope = reader.CreateCopy();
        scope->InsidePrototypeBody = true;
        Node.reset(ParseX3DClassicFile(lexer, *scope, tkCloseBrace, false));
    }
    lexer.NextToken();
    // Counted while the declarations it uses are: a chain of PROTOs is
    // counted link by link, never by a recursion as deep as the chain.
    CountBody();
    reader.PrototypeNames().Bind(Name, this);
}

void TX3DPrototype::ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader)
{
    BaseUrl = reader.BaseUrl;
    const pugi::xml_attribute name = element.attribute("name");
    if (!name)
        throw EX3DXmlError("Missing \"name\" for <ProtoDeclare> element");
    Name = name.value();
    if (const pugi::xml_node interface = element.child("ProtoInterface"))
        ParseInterfaceDeclarationsXml(false, interface, reader);
    const pugi::xml_node body = element.child("ProtoBody");
    if (!body)
        throw EX3DXmlError(Format("Missing <ProtoBody> inside <ProtoDeclare> element of prototype \"%s\"", {Name}));
    Node.reset();
    m_bodyNodeCount = -1;
    m_isClauseBodyNodes.reset();
    m_isClauseBodyNodesDecided = false;
    {
        // DEF names of the body are its own; the prototypes declared so far
        // are usable inside it.
        const TX3DNodeNestingLevel level([](const std::string& message) { throw EX3DXmlNestingError(message); },
                                         TX3DNestingKind::PrototypeBody);
        std::unique_ptr<TX3DReaderNames> scope = reader.CreateCopy();
        scope->InsidePrototypeBody = true;
        Node.reset(ParseXmlScene(body, false, pugi::xml_node(), *scope));
    }
    CountBody();
    reader.PrototypeNames().Bind(Name, this);
}

const char* PrototypeBodyOpening(TX3DEncoding encoding)
{
    switch (encoding) {
    case TX3DEncoding::xeXml: return "<ProtoBody>";
    case TX3DEncoding::xeClassic: return "{";
    default: throw EInternalError("TX3DPrototype.SaveToStream 2 Encoding?");
    }
}

const char* PrototypeBodyClosing(TX3DEncoding encoding)
{
    switch (encoding) {
    case TX3DEncoding::xeXml: return "</ProtoBody>";
    case TX3DEncoding::xeClassic: return "}";
    default: throw EInternalError("TX3DPrototype.SaveToStream 3 Encoding?");
    }
}

void TX3DPrototype::SaveBody(TX3DWriter& writer)
{
    // DEF and USE inside the body are independent of the rest of the file.
    auto* names = dynamic_cast<TX3DWriterNames*>(&writer);
    std::unique_ptr<TX3DNodeNames> outer;
    if (names)
        outer = names->SwapNodeNames(std::make_unique<TX3DNodeNames>(false));
    try {
        writer.WritelnIndent(PrototypeBodyOpening(writer.Encoding()));
        writer.IncIndent();
        if (Node)
            Node->SaveToStream(writer);
        writer.DecIndent();
        writer.WritelnIndent(PrototypeBodyClosing(writer.Encoding()));
    } catch (...) {
        if (names)
            names->SwapNodeNames(std::move(outer));
        throw;
    }
    if (names)
        names->SwapNodeNames(std::move(outer));
}

void TX3DPrototype::SaveToStream(TX3DWriter& writer)
{
    switch (writer.Encoding()) {
    case TX3DEncoding::xeXml:
        writer.WritelnIndent("<ProtoDeclare name=" + EncodeX3DXmlString(Name) + ">");
        writer.IncIndent();
        writer.WritelnIndent("<ProtoInterface>");
        SaveInterfaceDeclarationsToStream(writer, false);
        writer.WritelnIndent("</ProtoInterface>");
        SaveBody(writer);
        writer.DecIndent();
        writer.WritelnIndent("</ProtoDeclare>");
        break;
    case TX3DEncoding::xeClassic:
        writer.WriteIndent("PROTO " + Name + " ");
        SaveInterfaceDeclarationsToStream(writer, false);
        SaveBody(writer);
        break;
    default: throw EInternalError("TX3DPrototype.SaveToStream Encoding?");
    }
}

void TX3DPrototype::CountBody()
{
    // Each distinct node once, with the depth below it, so that a body that
    // uses one node along many paths is walked once per node. A deferred
    // instance adds what its own declaration costs; its expansion takes
    // its place, so the depth is that of the expansion where it is deeper.
    m_counting = true;
    const TX3DSharedBodyNodes& shared = SharedBodyNodes();
    std::unordered_map<TX3DNode*, std::int32_t> depths;
    std::int64_t bytes = 0;
    bool deferred = false;
    auto depthOf = [&](auto& self, TX3DNode* node) -> std::int32_t {
        const auto found = depths.find(node);
        if (found != depths.end())
            return found->second;
        depths.emplace(node, 0);
        // A shared node or a twin costs an instance nothing of its own, but
        // what the scene makes for each place of it.
        const bool twin = shared.TwinOf(node);
        const bool copied = !twin && !shared.Contains(node);
        bytes = AddBytes(bytes, (copied ? NodeBytes(*node) : 0) + SceneBytes(*node, twin));
        std::int32_t below = 0;
        node->EnumerateAllChildren([&](TX3DNode*, TX3DNode* child) { below = std::max(below, self(self, child)); });
        std::int32_t depth = std::min(UnboundedDepth, below + 1);
        if (TX3DPrototypeNode* instance = DeferredInstance(node)) {
            deferred = true;
            if (TX3DPrototype* used = instance->ExpandedPrototype()) {
                bytes = AddBytes(bytes, used->ExpansionBytes());
                depth = std::max(depth, used->ExpansionDepth());
            }
        }
        return depths[node] = depth;
    };
    m_expansionDepth = Node ? depthOf(depthOf, Node.get()) : 0;
    m_bodyNodeCount = static_cast<std::int64_t>(depths.size());
    m_expansionBytes = bytes;
    m_hasDeferredInstances = deferred;
    m_counting = false;
}

std::int64_t TX3DPrototype::BodyNodeCount()
{
    if (m_bodyNodeCount < 0)
        CountBody();
    return m_bodyNodeCount;
}

std::int64_t TX3DPrototype::ExpansionBytes()
{
    if (m_counting)
        return UnboundedBytes;
    if (m_bodyNodeCount < 0)
        CountBody();
    return m_expansionBytes;
}

std::int32_t TX3DPrototype::ExpansionDepth()
{
    if (m_counting)
        return UnboundedDepth;
    if (m_bodyNodeCount < 0)
        CountBody();
    return m_expansionDepth;
}

const TX3DSharedBodyNodes& TX3DPrototype::SharedBodyNodes()
{
    if (!m_sharedBodyNodes)
        m_sharedBodyNodes = Node ? std::make_unique<TX3DSharedBodyNodes>(*Node, InterfaceDeclarations())
                                 : std::make_unique<TX3DSharedBodyNodes>();
    return *m_sharedBodyNodes;
}

namespace {

bool HasIsClauses(const TX3DNode& node)
{
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        const TX3DField& field = *node.Fields().Items(i);
        if (field.IsClauseNamesCount() > 0)
            return true;
        for (const bool inEvent : {true, false})
            if (const TX3DEvent* event = field.MadeExposedEvent(inEvent); event && event->IsClauseNamesCount() > 0)
                return true;
    }
    for (std::int32_t i = 0; i < node.Events().Count(); ++i)
        if (node.Events().Items(i)->IsClauseNamesCount() > 0)
            return true;
    return false;
}

// A node-valued field of an IS clause that holds nodes: the instance's
// value takes their place before the expansion goes below the node.
bool IsClauseReplacesNodes(const TX3DNode& node)
{
    for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
        TX3DField* field = node.Fields().Items(i);
        if (field->IsClauseNamesCount() == 0)
            continue;
        if (const auto* sf = AsSFNode(field); sf && sf->Value())
            return true;
        if (const auto* mf = AsMFNode(field); mf && mf->Count() > 0)
            return true;
    }
    return false;
}

}  // namespace

const std::vector<TX3DNode*>* TX3DPrototype::IsClauseBodyNodes()
{
    if (m_isClauseBodyNodesDecided)
        return m_isClauseBodyNodes ? &*m_isClauseBodyNodes : nullptr;
    m_isClauseBodyNodesDecided = true;
    if (!Node)
        return nullptr;
    // The expansion of a copy visits each node once, parents first, in the
    // order EnumerateAllChildren gives: the body is walked so.
    std::vector<TX3DNode*> found;
    std::unordered_set<const TX3DNode*> visited;
    bool replaces = false;
    auto visit = [&](auto& self, TX3DNode* node) -> void {
        if (!visited.insert(node).second)
            return;
        if (HasIsClauses(*node)) {
            found.push_back(node);
            replaces = replaces || IsClauseReplacesNodes(*node);
        }
        node->EnumerateAllChildren([&](TX3DNode*, TX3DNode* child) { self(self, child); });
    };
    visit(visit, Node.get());
    if (!replaces)
        m_isClauseBodyNodes = std::move(found);
    return m_isClauseBodyNodes ? &*m_isClauseBodyNodes : nullptr;
}

bool TX3DPrototype::BodyHasDeferredInstances()
{
    if (m_bodyNodeCount < 0)
        CountBody();
    return m_hasDeferredInstances;
}

// ---------------------------------------------------------------------------
// TX3DExternalPrototype

TX3DExternalPrototype::TX3DExternalPrototype()
    : URLList(std::make_unique<TMFString>(nullptr, "", std::initializer_list<std::string>{}))
{
}

TX3DExternalPrototype::~TX3DExternalPrototype()
{
    UnloadReferenced();
}

void TX3DExternalPrototype::Parse(TX3DLexer& lexer, TX3DReaderNames& reader)
{
    lexer.NextToken();
    lexer.RequireToken(tkName, "external prototype name");
    Name = lexer.TokenNameText();
    lexer.NextToken();
    lexer.RequireToken(tkOpenBracket);
    lexer.NextToken();
    ParseInterfaceDeclarations(true, lexer, reader);
    URLList->Parse(lexer, reader, false);
    reader.PrototypeNames().Bind(Name, this);
    LoadReferenced();
}

void TX3DExternalPrototype::ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader)
{
    BaseUrl = reader.BaseUrl;
    const pugi::xml_attribute name = element.attribute("name");
    if (!name)
        throw EX3DXmlError("Missing \"name\" for <ExternProtoDeclare> element");
    Name = name.value();
    ParseInterfaceDeclarationsXml(true, element, reader);
    const pugi::xml_attribute url = element.attribute("url");
    if (!url)
        throw EX3DXmlError("Missing \"url\" for <ExternProtoDeclare> element");
    URLList->ParseXmlAttribute(url.value(), reader);
    reader.PrototypeNames().Bind(Name, this);
    LoadReferenced();
}

void TX3DExternalPrototype::SaveToStream(TX3DWriter& writer)
{
    switch (writer.Encoding()) {
    case TX3DEncoding::xeXml:
        writer.WriteIndent("<ExternProtoDeclare name=" + EncodeX3DXmlString(Name) + " url=");
        URLList->FieldSaveToStream(writer, true, true);
        writer.Writeln(">");
        writer.IncIndent();
        SaveInterfaceDeclarationsToStream(writer, true);
        writer.DecIndent();
        writer.WritelnIndent("</ExternProtoDeclare>");
        break;
    case TX3DEncoding::xeClassic:
        writer.WriteIndent("EXTERNPROTO " + Name + " ");
        SaveInterfaceDeclarationsToStream(writer, true);
        URLList->FieldSaveToStream(writer, true);
        break;
    default: throw EInternalError("TX3DExternalPrototype.SaveToStream Encoding?");
    }
}

void TX3DExternalPrototype::LoadReferenced()
{
    UnloadReferenced();
    for (std::int32_t i = 0; i < URLList->Count(); ++i) {
        const std::string& url = URLList->Items().Strings(i);
        if (IsPrefix("urn:", url, true) ? TryUrn(url) : TryUrl(url))
            return;
    }
}

bool TX3DExternalPrototype::TryUrn(const std::string& urn)
{
    ReferencedClass = NodesManagerInstance().UrnToClass(urn);
    if (ReferencedClass)
        return true;
    Warning(wtMajor, Format("Unknown node URN \"%s\"", {urn}));
    return false;
}

bool TX3DExternalPrototype::TryUrl(const std::string& url)
{
    std::string fileUrl = url;
    std::string anchor;
    try {
        fileUrl = CombineURI(BaseUrl, url);
        URIExtractAnchor(fileUrl, anchor);
        ReferencedPrototypeNode = X3DNodesCache().Load3D(fileUrl);
    } catch (const Exception& e) {
        Warning(wtMinor, Format("Cannot load external prototype from URL \"%s\": ", {fileUrl}) + e.Message());
        return false;
    }
    // The PROTOs declared at the top of that file, the last one of a name
    // winning as it does in the file's prototype names.
    TX3DPrototype* found = nullptr;
    for (TX3DFileItem* item : ReferencedPrototypeNode->Prototypes()) {
        auto* prototype = dynamic_cast<TX3DPrototype*>(item);
        if (!prototype)
            continue;
        if (anchor.empty()) {
            found = prototype;
            break;
        }
        if (prototype->Name == anchor)
            found = prototype;
    }
    if (found) {
        ReferencedPrototype = found;
        LinkReferencedPrototype();
        return true;
    }
    X3DNodesCache().Free3D(ReferencedPrototypeNode);
    Warning(wtMinor,
            Format("Cannot load external prototype from URL \"%s\": ", {fileUrl})
                + (anchor.empty() ? std::string("No PROTO found") : Format("No PROTO named \"%s\" found", {anchor})));
    return false;
}

void TX3DExternalPrototype::LinkReferencedPrototype()
{
    for (std::int32_t i = 0; i < InterfaceDeclarations().Count(); ++i) {
        TX3DField* field = InterfaceDeclarations()[i]->Field;
        if (!field)
            continue;
        const TX3DField* referenced = ReferencedPrototype->InterfaceDeclarations().FindFieldByName(field->Name());
        if (!referenced) {
            Warning(wtMajor,
                    Format("Prototype \"%s\" referenced by external prototype \"%s\" doesn't have field \"%s\"",
                           {ReferencedPrototype->Name, Name, field->Name()}));
            continue;
        }
        try {
            field->AssignValue(*referenced);
        } catch (const EX3DFieldAssignInvalidClass& e) {
            Warning(wtMajor,
                    Format("Error when linking external prototype \"%s\" with prototype \"%s\": ",
                           {Name, ReferencedPrototype->Name})
                        + e.Message());
        }
    }
}

void TX3DExternalPrototype::UnloadReferenced()
{
    ReferencedPrototype = nullptr;
    X3DNodesCache().Free3D(ReferencedPrototypeNode);
    ReferencedClass = nullptr;
}

// ---------------------------------------------------------------------------
// TX3DPrototypeNode

namespace {

TX3DNode* RefusePrototypeNodeConstructor(const std::string&, const std::string&)
{
    throw EInternalError("TX3DPrototypeNode node must be created using CreatePrototypeNode, never default constructor");
}

}  // namespace

// Made only by its prototype, never by the registry.
X3D_ABSTRACT_CLASS(TX3DPrototypeNode, TX3DNode, .CreateProc = &RefusePrototypeNodeConstructor);

TX3DPrototypeNode::TX3DPrototypeNode(const std::string& nodeName, const std::string& baseUrl,
                                     TX3DPrototypeBase* prototype)
    : TX3DNode(nodeName, baseUrl), m_prototype(prototype)
{
    m_prototype->AddUser();
}

TX3DPrototypeNode::~TX3DPrototypeNode()
{
    m_prototype->RemoveUser();
}

TX3DPrototypeNode* TX3DPrototypeNode::CreatePrototypeNode(const std::string& nodeName, const std::string& baseUrl,
                                                          TX3DPrototypeBase* prototype)
{
    std::unique_ptr<TX3DPrototypeNode> node(new TX3DPrototypeNode(nodeName, baseUrl, prototype));
    const TX3DPrototypeBase* interfaceSource = prototype;
    if (auto* external = dynamic_cast<TX3DExternalPrototype*>(prototype))
        if (external->ReferencedPrototype)
            interfaceSource = external->ReferencedPrototype;
    const TX3DInterfaceDeclarationList& declarations = interfaceSource->InterfaceDeclarations();
    for (std::int32_t i = 0; i < declarations.Count(); ++i)
        declarations[i]->AddFieldOrEventCopy(node.get());
    // An instance whose element names no field goes where its expansion, the
    // first node of the body, would go, also while it waits unexpanded in a
    // body; without a body to ask, it is a child.
    const TX3DPrototype* expanded = node->ExpandedPrototype();
    const TX3DRootNode* body = expanded ? expanded->Node.get() : nullptr;
    const TX3DNode* first = body && body->FdChildren->Count() > 0 ? body->FdChildren->GetItem(0) : nullptr;
    if (first)
        node->DefaultContainerField = first->DefaultContainerField;
    else
        node->DefaultContainerField = "children";
    return node.release();
}

TX3DNode* TX3DPrototypeNode::DeepCopyCreate(TX3DNodeDeepCopyState& /*copyState*/)
{
    TX3DPrototypeNode* copy = CreatePrototypeNode(NodeName, BaseUrl, m_prototype);
    copy->m_expansionDeferred = m_expansionDeferred;
    return copy;
}

TX3DPrototype* TX3DPrototypeNode::ExpandedPrototype() const
{
    if (auto* prototype = dynamic_cast<TX3DPrototype*>(m_prototype))
        return prototype;
    if (auto* external = dynamic_cast<TX3DExternalPrototype*>(m_prototype))
        return external->ReferencedPrototype;
    return nullptr;
}

TX3DPrototype& TX3DPrototypeNode::RequireExpandedPrototype() const
{
    if (TX3DPrototype* prototype = ExpandedPrototype())
        return *prototype;
    if (!dynamic_cast<TX3DExternalPrototype*>(m_prototype))
        throw EX3DPrototypeInstantiateError(Format("Cannot instantiate prototype \"%s\": unknown prototype class %s",
                                                   {m_prototype->Name, std::string(m_prototype->ClassName())}));
    throw EX3DPrototypeInstantiateError(Format(
        "External prototype \"%s\" cannot be loaded, so cannot instantiate nodes using it", {m_prototype->Name}));
}

TX3DNode* TX3DPrototypeNode::Instantiate()
{
    TX3DPrototype& prototype = RequireExpandedPrototype();
    // The whole cost, the deferred instances of the body included, before
    // a node is made.
    TX3DExpansionLimits::Expand(prototype);
    return ExpandFrom(prototype);
}

namespace {

// The IS clauses of a copied body tied to the instance S.
class TIsClauseExpansion {
public:
    explicit TIsClauseExpansion(TX3DPrototypeNode& instance) : S(instance) { }

    void Run(TX3DNode& nodeCopy)
    {
        Mark(&nodeCopy);
        Process(&nodeCopy);
    }
    // Only the nodes given, in order: those of the copy that hold IS clauses.
    void RunOn(const std::vector<TX3DNode*>& nodes)
    {
        for (TX3DNode* node : nodes)
            ExpandNode(*node);
    }

private:
    static void Mark(TX3DNode* node)
    {
        if (node->ExpansionMark)
            return;
        node->ExpansionMark = true;
        node->EnumerateAllChildren([](TX3DNode*, TX3DNode* child) { Mark(child); });
    }

    void Process(TX3DNode* node)
    {
        if (!node->ExpansionMark)
            return;
        node->ExpansionMark = false;
        ExpandNode(*node);
        node->EnumerateAllChildren([this](TX3DNode*, TX3DNode* child) { Process(child); });
    }

    void ExpandNode(TX3DNode& node)
    {
        m_node = &node;
        for (std::int32_t i = 0; i < node.Fields().Count(); ++i)
            ExpandField(*node.Fields().Items(i));
        for (std::int32_t i = 0; i < node.Events().Count(); ++i)
            ExpandEvent(*node.Events().Items(i));
    }

    std::string TypeName() const { return S.NodeTypeName(); }

    static void AppendIsNames(const TX3DFieldOrEvent& q, TStringList& names)
    {
        for (int i = 0; i < q.IsClauseNamesCount(); ++i)
            names.Add(q.IsClauseNames(i));
    }

    void ExpandField(TX3DField& f)
    {
        if (f.IsClauseNamesCount() > 0) {
            TStringListCaseSens names;
            for (int i = 0; i < f.IsClauseNamesCount(); ++i) {
                const std::string n = f.IsClauseNames(i);
                const std::int32_t index = S.Fields().IndexOfName(n);
                if (index >= 0) {
                    TX3DField& g = *S.Fields().Items(index);
                    HandleField(f, g, names);
                    if (f.Exposed() && g.Exposed()) {
                        // Input sent to the instance goes to the body only.
                        g.SetExposedEventsLinked(false);
                        HandleEvent(*f.EventIn(), *g.EventIn(), names);
                        HandleEvent(*f.EventOut(), *g.EventOut(), names);
                    }
                } else if (TX3DEvent* e = f.Exposed() ? S.FindEvent(n) : nullptr) {
                    HandleEvent(e->InEvent() ? *f.EventIn() : *f.EventOut(), *e, names);
                } else if (f.Exposed()) {
                    Warning(wtMajor,
                            Format("Within prototype \"%s\", exposed field \"%s\" references (by \"IS\" "
                                   "clause) non-existing field/event name \"%s\"",
                                   {TypeName(), f.Name(), n}));
                } else {
                    Warning(wtMajor,
                            Format("Within prototype \"%s\", field \"%s\" references (by \"IS\" clause) "
                                   "non-existing field \"%s\"",
                                   {TypeName(), f.Name(), n}));
                }
            }
            f.SetIsClauseNames(&names);
        }
        // Only an event made already can hold IS clauses of its own.
        for (const bool inEvent : {true, false})
            if (TX3DEvent* event = f.MadeExposedEvent(inEvent))
                ExpandEvent(*event);
    }

    void ExpandEvent(TX3DEvent& v)
    {
        if (v.IsClauseNamesCount() == 0)
            return;
        TStringListCaseSens names;
        for (int i = 0; i < v.IsClauseNamesCount(); ++i) {
            const std::string n = v.IsClauseNames(i);
            const std::int32_t index = S.Events().IndexOfName(n);
            if (index >= 0)
                HandleEvent(v, *S.Events().Items(index), names);
            else
                Warning(wtMajor,
                        Format("Within prototype \"%s\", event \"%s\" references (by \"IS\" clause) "
                               "non-existing event \"%s\"",
                               {TypeName(), v.Name(), n}));
        }
        v.SetIsClauseNames(&names);
    }

    void HandleField(TX3DField& d, const TX3DField& q, TStringList& names)
    {
        // A body item of a nested prototype ends up naming the outer interface.
        AppendIsNames(q, names);
        try {
            d.AssignValue(q);
            d.ValueFromIsClause = true;
        } catch (const EX3DFieldAssignInvalidClass&) {
            Warning(wtMajor,
                    Format("Within prototype \"%s\", field of type %s (named \"%s\") references (by \"IS\" "
                           "clause) field of different type %s (named \"%s\")",
                           {TypeName(), d.X3DType(), d.Name(), q.X3DType(), q.Name()}));
        } catch (const EX3DError& e) {
            Warning(wtMajor, Format("Error when expanding prototype \"%s\": ", {TypeName()}) + e.Message());
        }
    }

    void HandleEvent(TX3DEvent& d, TX3DEvent& q, TStringList& names)
    {
        AppendIsNames(q, names);
        const auto direction = [](const TX3DEvent& e) { return std::string(e.InEvent() ? "input" : "output"); };
        if (d.InEvent() != q.InEvent()) {
            Warning(wtMajor,
                    Format("When expanding prototype \"%s\": \"%s\" event references (by \"IS\" clause) "
                           "\"%s\" event",
                           {TypeName(), direction(d), direction(q)}));
            return;
        }
        if (d.FieldClass() != q.FieldClass()) {
            Warning(wtMajor,
                    Format("When expanding prototype \"%s\": \"%s\" event references (by \"IS\" clause) "
                           "\"%s\" event",
                           {TypeName(), std::string(d.FieldClass()->X3DType), std::string(q.FieldClass()->X3DType)}));
            return;
        }
        auto route = std::make_unique<TX3DRoute>();
        route->IsInternal = true;
        // Input reaches the body from the instance; output leaves the body through it.
        if (d.InEvent()) {
            route->BindSourceTo(Owner(q, S), &q);
            route->BindDestinationTo(Owner(d, *m_node), &d);
        } else {
            route->BindSourceTo(Owner(d, *m_node), &d);
            route->BindDestinationTo(Owner(q, S), &q);
        }
        S.Routes().Add(route.release());
    }

    // The node that owns the event: mostly the one it is met in, told
    // without a cast.
    static TX3DNode* Owner(const TX3DEvent& event, TX3DNode& metIn)
    {
        return event.ParentNode == &metIn ? &metIn : dynamic_cast<TX3DNode*>(event.ParentNode);
    }

    TX3DPrototypeNode& S;
    // The node of the copy whose clauses are being expanded.
    TX3DNode* m_node = nullptr;
};

// The deferred instances of one copy of a body expanded, each once, and put
// in every place that held them. The instances in a node's fields go first,
// so that an instance's body receives expanded values, as it would have at
// reading. Only the nodes of the copy are walked: the values the enclosing
// IS clauses brought in are expanded already. (A copy node those clauses
// freed stays a key; no node reached from the root can have its address, as
// the nodes brought in were alive when the copy was made, and the nodes
// expansions make are never walked.)
class TDeferredExpansion {
public:
    explicit TDeferredExpansion(const TX3DNodeDeepCopyState& copy)
    {
        m_replacements.reserve(static_cast<std::size_t>(copy.Copies.Count()));
        for (std::int32_t i = 0; i < copy.Copies.Count(); ++i)
            m_replacements.emplace(copy.Copies.Items(i), nullptr);
    }
    TDeferredExpansion(const TDeferredExpansion&) = delete;
    TDeferredExpansion& operator=(const TDeferredExpansion&) = delete;
    // The replaced instances live on as the sources of their expansions.
    ~TDeferredExpansion()
    {
        for (TX3DNode* instance : m_expanded)
            instance->DecKeepAlive();
    }

    void Run(TX3DNode& root) { Visit(&root); }

private:
    // The node that takes the node's place.
    TX3DNode* Visit(TX3DNode* node)
    {
        const auto found = m_replacements.find(node);
        if (found == m_replacements.end())
            return node;
        if (found->second)
            return found->second;
        found->second = node;
        VisitFields(*node);
        TX3DPrototypeNode* instance = DeferredInstance(node);
        if (!instance)
            return node;
        TX3DNode* expanded = Expand(*instance);
        // The map may have grown meanwhile: found no longer holds.
        m_replacements[node] = expanded;
        return expanded;
    }

    void VisitFields(TX3DNode& node)
    {
        for (std::int32_t f = 0; f < node.Fields().Count(); ++f) {
            TX3DField* field = node.Fields().Items(f);
            if (auto* sf = AsSFNode(field)) {
                if (TX3DNode* child = sf->Value()) {
                    TX3DNode* replacement = Visit(child);
                    if (replacement != child)
                        sf->SetValue(replacement);
                }
            } else if (auto* mf = AsMFNode(field)) {
                for (std::int32_t j = 0; j < mf->Count(); ++j)
                    if (TX3DNode* child = mf->GetItem(j)) {
                        TX3DNode* replacement = Visit(child);
                        if (replacement != child)
                            mf->SetItem(j, replacement);
                    }
            }
        }
    }

    TX3DNode* Expand(TX3DPrototypeNode& instance);

    std::unordered_map<TX3DNode*, TX3DNode*> m_replacements;
    std::vector<TX3DNode*> m_expanded;
};

}  // namespace

TX3DNode* TDeferredExpansion::Expand(TX3DPrototypeNode& instance)
{
    TX3DNode* expanded;
    try {
        expanded = instance.ExpandDeferred();
    } catch (const EX3DPrototypeInstantiateError& e) {
        Warning(wtMajor, e.Message());
        return &instance;
    }
    // Its places now hold the expansion, which owns it.
    instance.IncKeepAlive();
    m_expanded.push_back(&instance);
    return expanded;
}

void TX3DPrototypeNode::ExpandIsClauses(TX3DPrototype& prototype, TX3DRootNode& nodeCopy,
                                        const TX3DNodeDeepCopyState& copyState)
{
    // The copies of the body's nodes with IS clauses, when the body names
    // them: most of a large body has none, and a walk over the whole copy
    // for each instance would cost more than the clauses themselves.
    if (const std::vector<TX3DNode*>* bodyNodes = prototype.IsClauseBodyNodes()) {
        // Twins have one copy, whose clauses are expanded once.
        std::vector<TX3DNode*> copies;
        copies.reserve(bodyNodes->size());
        std::size_t found = 0;
        for (const TX3DNode* bodyNode : *bodyNodes)
            if (TX3DNode* copy = copyState.CopyOf(bodyNode)) {
                ++found;
                if (!copy->ExpansionMark) {
                    copy->ExpansionMark = true;
                    copies.push_back(copy);
                }
            }
        for (TX3DNode* copy : copies)
            copy->ExpansionMark = false;
        if (found == bodyNodes->size()) {
            TIsClauseExpansion(*this).RunOn(copies);
            return;
        }
    }
    TIsClauseExpansion(*this).Run(nodeCopy);
}

TX3DNode* TX3DPrototypeNode::ExpandFrom(TX3DPrototype& prototype)
{
    std::unique_ptr<TX3DRootNode> nodeCopy;
    TX3DNodeDeepCopyState copyState;
    if (prototype.Node) {
        copyState.SharedNodes = &prototype.SharedBodyNodes();
        copyState.MergeTwins = copyState.SharedNodes->MergesTwinsIn(*this);
        copyState.Reserve(static_cast<std::int32_t>(
            std::min<std::int64_t>(prototype.BodyNodeCount(), std::numeric_limits<std::int32_t>::max() / 4)));
    }
    if (prototype.Node)
        nodeCopy.reset(static_cast<TX3DRootNode*>(copyState.DeepCopy(prototype.Node.get())));
    if (!nodeCopy || nodeCopy->FdChildren->Count() == 0)
        throw EX3DPrototypeInstantiateError(
            Format("Prototype \"%s\" has no nodes, cannot instantiate", {prototype.Name}));
    ExpandIsClauses(prototype, *nodeCopy, copyState);
    if (prototype.BodyHasDeferredInstances())
        TDeferredExpansion(copyState).Run(*nodeCopy);

    TX3DNode* result = nodeCopy->FdChildren->Extract(0);
    result->NodeName = NodeName;
    if (result->IsPrototypeInstance()) {
        // The first body node is itself an expanded instance: this node
        // takes over its links, so that freeing the result frees all.
        SetInstanceLinks({.IsPrototypeInstance = true,
                          .TakenOver = true,
                          .SourceNode = result->InstanceSourceNode(),
                          .Helpers = result->InstanceHelpers()});
    }
    // An instance of a prototype that could not be expanded may be the first
    // node; it is now the expansion of this node all the same.
    result->SetInstanceLinks({.IsPrototypeInstance = true, .SourceNode = this, .Helpers = nodeCopy.release()});
    return result;
}

TX3DNode* TX3DPrototypeNode::ExpandDeferred()
{
    m_expansionDeferred = false;
    return ExpandFrom(RequireExpandedPrototype());
}

// ---------------------------------------------------------------------------
// TX3DExpansionLimits

namespace {

struct TExpansionLimitsState {
    std::int32_t Readings = 0;
    std::int64_t MaxBytes = 0;
    std::int64_t ExpandedBytes = 0;
    bool Reported = false;
};
TExpansionLimitsState ExpansionLimits;

}  // namespace

TX3DExpansionLimits::TX3DExpansionLimits(std::int64_t maxExpandedBytes)
{
    if (ExpansionLimits.Readings++ == 0) {
        ExpansionLimits.MaxBytes = maxExpandedBytes;
        ExpansionLimits.ExpandedBytes = 0;
        ExpansionLimits.Reported = false;
    }
}

TX3DExpansionLimits::~TX3DExpansionLimits()
{
    --ExpansionLimits.Readings;
}

void TX3DExpansionLimits::Expand(TX3DPrototype& prototype)
{
    if (ExpansionLimits.Readings == 0)
        return;
    std::string message;
    const std::int64_t bytes = prototype.ExpansionBytes();
    // The expansion takes the place of the instance, at the depth being read.
    if (prototype.ExpansionDepth() > MaxX3DNodeNesting - std::max(X3DNodeNesting() - 1, 0))
        message = Format("Prototype \"%s\" nests nodes deeper than %d levels, cannot instantiate",
                         {prototype.Name, MaxX3DNodeNesting});
    else if (bytes > ExpansionLimits.MaxBytes - ExpansionLimits.ExpandedBytes)
        message = Format("Prototype \"%s\" would expand the file beyond %d MB of nodes, cannot instantiate",
                         {prototype.Name, static_cast<std::int32_t>(ExpansionLimits.MaxBytes >> 20)});
    if (message.empty()) {
        ExpansionLimits.ExpandedBytes += bytes;
        return;
    }
    const bool repeated = ExpansionLimits.Reported;
    ExpansionLimits.Reported = true;
    throw EX3DPrototypeExpansionLimit(message, repeated);
}
