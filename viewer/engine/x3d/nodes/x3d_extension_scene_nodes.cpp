#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFBoolIgnorable, "SFBool", TSFBool, &CreateTypedX3DEvent<TSFBoolEvent>);

namespace {

constexpr TX3DChanges Everything{chSceneStructure};
constexpr TX3DChanges NavigationFlags{chNavigationValues};
constexpr TX3DChanges TriangulationFlags{chOldStateNodeShape};

constexpr TX3DNodeClass OctreePropertiesClasses[] = {&TTovelOctreePropertiesNode::ClassInfo};

constexpr TX3DFieldDescriptor TovelNavigationInfoNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTovelNavigationInfoNode)};

constexpr TX3DFieldDescriptor TovelOctreePropertiesNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TTovelOctreePropertiesNode)};

constexpr TX3DFieldDescriptor TovelInlineNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTovelInlineNode)};

constexpr TX3DFieldDescriptor TovelTriangulationNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTovelTriangulationNode)};

constexpr TX3DFieldDescriptor TovelHeadLightNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTovelHeadLightNode)};

constexpr TX3DFieldDescriptor MatrixTransformNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMatrixTransformNode)};

constexpr TX3DFieldDescriptor LoggerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLoggerNode)};

constexpr TX3DFieldDescriptor ConverterNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TConverterNode)};

constexpr TX3DFieldDescriptor TogglerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTogglerNode)};

// A file made by this call alone: an existing one is never opened, so two
// loggers (or programs) starting together cannot share a file.
class TExclusiveFileStream : public THandleStream {
public:
    // Null when the file exists; EFCreateError for any other failure.
    static std::unique_ptr<TExclusiveFileStream> TryCreate(const std::string& fileName)
    {
        const int handle = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (handle < 0) {
            if (errno == EEXIST)
                return nullptr;
            throw EFCreateError("Cannot create file \"" + fileName + "\"");
        }
        return std::unique_ptr<TExclusiveFileStream>(new TExclusiveFileStream(handle));
    }
    ~TExclusiveFileStream() override { ::close(m_handle); }

private:
    explicit TExclusiveFileStream(int handle) : THandleStream(handle) { }
};

}  // namespace

X3D_EXTENSION_CLASS(TTovelNavigationInfoNode, TNavigationInfoNode, "TovelNavigationInfo",
                    TovelNavigationInfoNodeFields);
X3D_EXTENSION_CLASS(TTovelOctreePropertiesNode, TAbstractNode, "TovelOctreeProperties",
                    TovelOctreePropertiesNodeFields);
X3D_EXTENSION_CLASS(TTovelTriangulationNode, TAbstractChildNode, "TovelTriangulation", TovelTriangulationNodeFields);
X3D_EXTENSION_CLASS(TTovelHeadLightNode, TAbstractChildNode, "TovelHeadLight", TovelHeadLightNodeFields);
X3D_EXTENSION_CLASS(TTovelInlineNode, TInlineNode, "TovelInline", TovelInlineNodeFields);
X3D_CONCRETE_CLASS(TMatrixTransformNode, TAbstractX3DGroupingNode, "MatrixTransform",
                   .IsForVersionProc = &X3DVersionAboveVrml1, .UrnPrefixes = UrnsExtension, .InheritsUrns = false,
                   .TransformationChange = tcTransform, .Fields = MatrixTransformNodeFields);
X3D_EXTENSION_CLASS(TLoggerNode, TAbstractChildNode, "Logger", LoggerNodeFields);
X3D_EXTENSION_CLASS(TConverterNode, TAbstractChildNode, "Converter", ConverterNodeFields);
X3D_EXTENSION_CLASS(TTogglerNode, TAbstractChildNode, "Toggler", TogglerNodeFields);

// ---------------------------------------------------------------------------
// Navigation and spatial structures

TTovelNavigationInfoNode::TTovelNavigationInfoNode(const std::string& nodeName, const std::string& baseUrl)
    : TNavigationInfoNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTovelNavigationInfoNode);
}

TTovelOctreePropertiesNode* TTovelNavigationInfoNode::OctreeProperties(std::int32_t purpose) const
{
    TSFNode* field = nullptr;
    switch (purpose) {
    case 0: field = FdOctreeRendering; break;
    case 1: field = FdOctreeDynamicCollisions; break;
    case 2: field = FdOctreeVisibleTriangles; break;
    case 3: field = FdOctreeCollidableTriangles; break;
    default: throw EInternalError("TTovelOctreePropertiesNode.OctreeProperties");
    }
    return dynamic_cast<TTovelOctreePropertiesNode*>(field->Value());
}

TTovelOctreePropertiesNode::TTovelOctreePropertiesNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTovelOctreePropertiesNode);
}

void TTovelOctreePropertiesNode::OctreeLimits(TOctreeLimitPair& limits) const
{
    const auto apply = [](std::int32_t value, std::int32_t& limit, const char* fieldName) {
        if (value >= 0)
            limit = value;
        else if (value < -1)
            OnWarning(wtMajor, "VRML/X3D", std::string("TovelOctreeProperties.") + fieldName + " must be >= -1");
    };
    apply(FdMaxDepth->Value(), limits.MaxDepth, "maxDepth");
    apply(FdLeafCapacity->Value(), limits.LeafCapacity, "leafCapacity");
}

// ---------------------------------------------------------------------------
// TovelInline

TTovelInlineNode::TTovelInlineNode(const std::string& nodeName, const std::string& baseUrl)
    : TInlineNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTovelInlineNode);
}

TX3DNode* TTovelInlineNode::ReplacementFor(const std::string& name, std::int32_t pairs) const
{
    if (name.empty())
        return nullptr;
    for (std::int32_t i = 0; i < pairs; ++i) {
        const std::string& replaceName = FdReplaceNames->Item(i);
        if (!replaceName.empty() && replaceName == name)
            return FdReplaceNodes->GetItem(i);
    }
    return nullptr;
}

bool TTovelInlineNode::ReplacementAllowed(TX3DNode* parent, TX3DNode* replacement, const std::string& name)
{
    if (!X3DNodeWouldContainItself(parent, replacement))
        return true;
    OnWarning(wtMajor, "VRML/X3D",
              Format("TovelInline node: node \"%s\" not replaced by \"%s\": that node would become its own "
                     "descendant",
                     {name, replacement->NodeTypeName()}));
    return false;
}

void TTovelInlineNode::AfterLoadInlined()
{
    TInlineNode::AfterLoadInlined();
    TX3DRootNode* root = Inlined();
    if (!root)
        return;
    if (FdReplaceNames->Count() != FdReplaceNodes->Count())
        OnWarning(wtMajor, "VRML/X3D",
                  "replaceNames and replaceNodes for TovelInline node should have the same number of items");
    const std::int32_t pairs = std::min(FdReplaceNames->Count(), FdReplaceNodes->Count());

    TX3DNode* rootReplacement = ReplacementFor(root->NodeName, pairs);
    if (rootReplacement && ReplacementAllowed(this, rootReplacement, root->NodeName)) {
        ReplaceInlinedRoot(rootReplacement);
        return;
    }
    auto replace = [this, pairs](TX3DNode* parentNode, TX3DNode*& node) {
        TX3DNode* replacement = ReplacementFor(node->NodeName, pairs);
        if (replacement && replacement != node && ReplacementAllowed(parentNode, replacement, node->NodeName))
            node = replacement;
    };
    root->ReplaceChildNodes(replace);
}

TTovelTriangulationNode::TTovelTriangulationNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTovelTriangulationNode);
    DefaultContainerField = "children";
}

namespace {

std::int32_t DetailToUse(TSFInt32& field, std::int32_t defaultValue, std::int32_t minimum)
{
    const std::int32_t value = field.Value();
    if (value == -1)
        return defaultValue;
    if (value < minimum) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Node \"TovelTriangulation\" field \"%s\" value is %d but must be >= %d (or = -1)",
                         {field.Name(), value, minimum}));
        // Plainly stored: the scene need not hear of it, and the warning is not repeated.
        field.SetValue(-1);
        return defaultValue;
    }
    return value;
}

}  // namespace

std::int32_t TTovelTriangulationNode::SlicesToUse()
{
    return DetailToUse(*FdQuadricSlices, ValidDefaultTriangulationDetail().Slices, 3);
}

std::int32_t TTovelTriangulationNode::StacksToUse()
{
    return DetailToUse(*FdQuadricStacks, ValidDefaultTriangulationDetail().Stacks, 1);
}

std::int32_t TTovelTriangulationNode::RectDivisionsToUse()
{
    return DetailToUse(*FdRectDivisions, ValidDefaultTriangulationDetail().Divisions, 0);
}

TTovelHeadLightNode::TTovelHeadLightNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTovelHeadLightNode);
    DefaultContainerField = "children";
}

// ---------------------------------------------------------------------------
// MatrixTransform

TMatrixTransformNode::TMatrixTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMatrixTransformNode);
    DefaultContainerField = "children";
}

void TMatrixTransformNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    FdChildren->EnumerateValidChildren(handler);
}

void TMatrixTransformNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TAbstractX3DGroupingNode::ApplyTransformation(state);
    const TMatrix4Single& matrix = FdMatrix->Value();
    state.Transform = state.Transform * matrix;
    TMatrix4Single inverse;
    if (TryMatrixInverse(matrix, inverse))
        state.InvertedTransform = inverse * state.InvertedTransform;
    state.TransformScale *= (matrix[0][0] + matrix[1][1] + matrix[2][2]) / 3;
}

// ---------------------------------------------------------------------------
// Logger

TLoggerNode::TLoggerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLoggerNode);
    DefaultContainerField = "children";
    EventWrite->OnReceive().Add(MakeEventReceive<TLoggerNode, &TLoggerNode::EventWriteReceive>(this));
}

TLoggerNode::~TLoggerNode() = default;

bool TLoggerNode::PrepareOutput()
{
    if (m_prepared)
        return m_output != nullptr;
    m_prepared = true;
    if (!FdLogFile->Value().empty()) {
        const std::string base =
            ApplicationName() + "_logger_" + std::filesystem::path(FdLogFile->Value()).filename().stem().string();
        for (std::int32_t number = 0; !m_ownedOutput; ++number)
            m_ownedOutput = TExclusiveFileStream::TryCreate(base + "_" + std::to_string(number) + ".log");
        m_output = m_ownedOutput.get();
    } else if (!(m_output = StdOutStream())) {
        WarnNoStandardOutput();
    }
    return m_output != nullptr;
}

void TLoggerNode::WarnNoStandardOutput()
{
    OnWarning(wtMajor, "VRML/X3D",
              "Logger node wants to write on standard output, but it seems that stdout (standard output) is "
              "not available. Under Windows you should explicitly redirect program's stdout to make it "
              "available, e.g. run \""
                  + ApplicationName() + " > " + ApplicationName() + ".log\".");
}

void TLoggerNode::EventWriteReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    if (!FdEnabled->Value() || FdLevel->Value() <= 0 || !PrepareOutput())
        return;
    try {
        Write(value, time);
    } catch (const EStreamError&) {
        // A full disk or a closed pipe must not break the event cascade:
        // one warning, and the logger stays silent from now on.
        const bool owned = m_ownedOutput != nullptr;
        m_output = nullptr;
        m_ownedOutput.reset();
        if (owned)
            OnWarning(wtMajor, "VRML/X3D", "Logger \"" + NodeName + "\": cannot write the log file, logging stops");
        else
            WarnNoStandardOutput();
    }
}

void TLoggerNode::Write(const TX3DField& value, const TX3DTime& time)
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", time.Seconds);
    std::string text = "Logger \"" + NodeName + "\": received field \"" + value.Name() + "\" (" + value.X3DType()
        + "). Time: " + seconds + ".";
    TX3DWriterNames writer(*m_output, TX3DVersionNumber{3, 2}, TX3DEncoding::xeClassic);
    if (FdLevel->Value() == 1) {
        writer.Writeln(text);
        return;
    }
    if (FdLevel->Value() > 2)
        if (const auto* parent = dynamic_cast<const TX3DNode*>(value.ParentNode))
            text += " Sending node: \"" + parent->NodeName + "\" (" + parent->NodeTypeName() + ").";
    writer.Write(text + " Value: ");
    const_cast<TX3DField&>(value).FieldSaveToStream(writer, true);
}

// ---------------------------------------------------------------------------
// Converter

TConverterNode::TConverterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TConverterNode);
    DefaultContainerField = "children";
    EventIn->OnReceive().Add(MakeEventReceive<TConverterNode, &TConverterNode::EventInReceive>(this));
}

void TConverterNode::EventInReceive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
{
    if (FdEnabled->Value())
        EventOut->Send(value, time);
}

// ---------------------------------------------------------------------------
// Toggler

void TSFBoolIgnorable::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    if (const auto* toggler = dynamic_cast<const TTogglerNode*>(ParentNode))
        if (toggler->FdEnabled && !toggler->FdEnabled->Value())
            return;
    TSFBool::ExposedEventReceive(event, value, time);
}

TTogglerNode::TTogglerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTogglerNode);
    DefaultContainerField = "children";
    FdStatus->OnReceive()->Add(MakeEventReceive<TTogglerNode, &TTogglerNode::StatusChanged>(this));
    FdNotStatus->OnReceive()->Add(MakeEventReceive<TTogglerNode, &TTogglerNode::NotStatusChanged>(this));
    EventToggle->OnReceive().Add(MakeEventReceive<TTogglerNode, &TTogglerNode::EventToggleReceive>(this));
    EventSet->OnReceive().Add(MakeEventReceive<TTogglerNode, &TTogglerNode::EventSetReceive>(this));
    EventReset->OnReceive().Add(MakeEventReceive<TTogglerNode, &TTogglerNode::EventResetReceive>(this));
}

void TTogglerNode::ReportChange(const TX3DTime& time)
{
    EventChanged->Send(true, time);
    (FdStatus->Value() ? EventOn : EventOff)->Send(true, time);
}

void TTogglerNode::StatusChanged(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    if (FdNotStatus->Value() == !FdStatus->Value())
        return;
    FdNotStatus->Send(!FdStatus->Value());
    ReportChange(time);
}

void TTogglerNode::NotStatusChanged(TX3DEvent*, const TX3DField&, const TX3DTime& time)
{
    if (FdNotStatus->Value() == !FdStatus->Value())
        return;
    FdStatus->Send(!FdNotStatus->Value());
    ReportChange(time);
}

void TTogglerNode::EventToggleReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    if (FdEnabled->Value())
        FdStatus->Send(!FdStatus->Value());
}

void TTogglerNode::EventSetReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    if (FdEnabled->Value())
        FdStatus->Send(true);
}

void TTogglerNode::EventResetReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    if (FdEnabled->Value())
        FdStatus->Send(false);
}
