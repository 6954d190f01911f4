#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <sstream>

namespace {

constexpr TX3DFieldDescriptor AbstractScriptNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractScriptNode)};

constexpr TX3DFieldDescriptor ScriptNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TScriptNode)};

const TX3DAccessTypes ScriptDeclarationAccessTypes{atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput};

TScriptLanguageCompiler& ScriptLanguage()
{
    static TScriptLanguageCompiler compiler;
    return compiler;
}

bool IsECMAScriptMimeType(const std::string& mimeType)
{
    return mimeType == "application/javascript" || mimeType == "text/javascript"
        || mimeType == "application/x-javascript" || mimeType == "text/ecmascript" || mimeType == "text/plain";
}

// One entry per line, as a string list takes a text.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string ReadStreamToString(TStream& stream)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const std::int64_t got = stream.Read(buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

void RegisterScriptLanguage(TScriptLanguageCompiler compiler)
{
    ScriptLanguage() = std::move(compiler);
}

X3D_ABSTRACT_CLASS(TAbstractScriptNode, TAbstractChildNode, .Fields = AbstractScriptNodeFields);
X3D_CONCRETE_CLASS(TScriptNode, TAbstractScriptNode, "Script", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = ScriptNodeFields);

void RegisterScriptNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TScriptNode::ClassInfo});
}

TAbstractScriptNode::TAbstractScriptNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    s_liveCount.fetch_add(1, std::memory_order_relaxed);
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractScriptNode);
    SetCDataField(FdUrl);
    DefaultContainerField = "children";
    SetDeclarationAccessTypes(ScriptDeclarationAccessTypes);
    FdUrl->EventOut()->OnReceive().Add(
        MakeEventReceive<TAbstractScriptNode, &TAbstractScriptNode::UrlChangedReceive>(this));
}

TAbstractScriptNode::~TAbstractScriptNode()
{
    m_initialized = false;
    s_liveCount.fetch_sub(1, std::memory_order_relaxed);
}

void TAbstractScriptNode::UrlChangedReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    // Loaded afresh from the new items.
    SetScriptActive(false);
    SetScriptActive(true);
}

void TAbstractScriptNode::SetScriptActive(bool value)
{
    if (value) {
        LoadScriptForStart();
        FinishScriptStart();
        return;
    }
    if (!m_initialized)
        return;
    // A script whose initialize never ran has nothing to shut down.
    if (!m_startPending)
        RunScriptFunction("shutdown", nullptr);
    m_startPending = false;
    m_inputsBeforeStart.clear();
    m_initialized = false;
}

void TAbstractScriptNode::LoadScriptForStart()
{
    if (m_initialized)
        return;
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        if (TryScriptUrl(ResolveUrl(FdUrl->Item(i)))) {
            m_initialized = true;
            m_startPending = true;
            return;
        }
    }
    OnWarning(0, "VRML/X3D", "Script node ignored: no supported protocol found");
}

void TAbstractScriptNode::FinishScriptStart()
{
    if (!m_startPending)
        return;
    m_startPending = false;
    RunScriptFunction("initialize", nullptr);
    // In the order they came; those that come now run at once.
    std::vector<TInputBeforeStart> inputs = std::move(m_inputsBeforeStart);
    m_inputsBeforeStart.clear();
    for (const TInputBeforeStart& input : inputs)
        RunScriptFunction(input.FunctionName, input.Value.get());
}

bool TAbstractScriptNode::TryScriptUrl(const std::string& url)
{
    try {
        std::string mimeType;
        std::unique_ptr<TStream> stream =
            DownloadRecognized(url, mimeType, TextHeadSize, TextStartFits, MaxTextFileSize);
        if (IsECMAScriptMimeType(mimeType)) {
            OnWarning(0, "VRML/X3D",
                      Format("ECMAScript is not yet implemented, ignoring URL \"%s\"", {URIDisplay(url)}));
            return false;
        }
        if (mimeType == "text/x-redevezudaro" && ScriptLanguage()) {
            std::unique_ptr<IScriptLanguageProgram> program = ScriptLanguage()(*this, ReadStreamToString(*stream));
            m_program = std::move(program);
            m_kind = skScriptLanguage;
            return true;
        }
        if (mimeType == "text/x-zidari-compiled") {
            // The handler names are the url itself; the downloaded content is not used.
            m_compiledHandlers = SplitLines(URIDeleteProtocol(url));
            m_kind = skCompiled;
            return true;
        }
        OnWarning(0, "VRML/X3D",
                  Format("Script MIME type not recognized in URL \"%s\": %s", {URIDisplay(url), mimeType}));
        return false;
    } catch (const Exception& e) {
        OnWarning(
            0, "VRML/X3D",
            Format("Exception %s when loading Script from URL \"%s\": %s", {e.ClassName(), URIDisplay(url), e.what()}));
        return false;
    } catch (const std::exception& e) {
        OnWarning(
            0, "VRML/X3D",
            Format("Exception %s when loading Script from URL \"%s\": %s", {"Exception", URIDisplay(url), e.what()}));
        return false;
    }
}

void TAbstractScriptNode::ClearScriptEventTimes()
{
    if (m_initialized && m_kind == skScriptLanguage && m_program)
        m_program->ClearEventTimes();
}

void TAbstractScriptNode::RunScriptFunction(const std::string& functionName, const TX3DField* value)
{
    TX3DEventsEngine* scene = Scene();
    if (!m_initialized || !scene)
        return;
    switch (m_kind) {
    case skCompiled: {
        const std::string prefix = functionName + "=";
        for (const std::string& line : m_compiledHandlers)
            if (line.compare(0, prefix.size(), prefix) == 0) {
                scene->RunNamedScriptHandler(line.substr(prefix.size()), value);
                return;
            }
        for (const std::string& line : m_compiledHandlers)
            if (line == functionName) {
                scene->RunNamedScriptHandler(functionName, value);
                return;
            }
        break;
    }
    case skScriptLanguage: m_program->Run(functionName, value, scene->CurrentTime()); break;
    default: throw EInternalError("Unknown script type initialized");
    }
}

void TAbstractScriptNode::HookScriptInput(TX3DEvent* event)
{
    event->OnReceive().Add(MakeEventReceive<TAbstractScriptNode, &TAbstractScriptNode::ScriptInputReceive>(this));
}

void TAbstractScriptNode::ScriptInputReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime&)
{
    // An exposed field x runs the function x, not set_x.
    const std::string& name = event->ParentExposedField ? event->ParentExposedField->Name() : event->Name();
    if (m_startPending) {
        std::unique_ptr<TX3DField> copy(value.FieldClass()->CreateUndefined(nullptr, value.Name(), false));
        copy->AssignValue(value);
        m_inputsBeforeStart.push_back({name, std::move(copy)});
        return;
    }
    RunScriptFunction(name, &value);
}

TScriptNode::TScriptNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractScriptNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TScriptNode);
}

void TScriptNode::InterfaceDeclarationAdded(TX3DInterfaceDeclaration* declaration)
{
    TAbstractScriptNode::InterfaceDeclarationAdded(declaration);
    if (declaration->Event) {
        if (declaration->Event->InEvent())
            HookScriptInput(declaration->Event);
    } else if (declaration->Field && declaration->Field->Exposed()) {
        // After the field took the new value.
        HookScriptInput(declaration->Field->EventOut());
    }
}
