// The Script node: user code loaded from the first usable item of url,
// run for every declared input event and exposed field that receives a
// value, and for "initialize" and "shutdown" when the scene starts and
// stops processing events. "compiled" urls name handlers the hosting
// application registered in the scene; the engine's own script language
// plugs in from above through RegisterScriptLanguage.
#pragma once

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TNodesManager;
class TAbstractScriptNode;

// A program of a script language, compiled for one node.
class IScriptLanguageProgram {
public:
    virtual ~IScriptLanguageProgram() = default;
    // Runs the named function with the received value (null: none) and the
    // time; a missing function is no error.
    virtual void Run(const std::string& functionName, const TX3DField* value, const TX3DTime& time) = 0;
    // The next assignment of every variable is sent again.
    virtual void ClearEventTimes() = 0;
};

// Compiles the text for the node; an exception for text that does not parse.
using TScriptLanguageCompiler =
    std::function<std::unique_ptr<IScriptLanguageProgram>(TAbstractScriptNode& node, const std::string& text)>;
// The language of "text/x-redevezudaro" scripts; an empty compiler removes it.
void RegisterScriptLanguage(TScriptLanguageCompiler compiler);

#define X3D_FIELDS_TAbstractScriptNode(FIELD, EVENT) FIELD(TMFString, Url, "url", atInputOutput)

class TAbstractScriptNode : public TAbstractChildNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TAbstractScriptNode)
public:
    TAbstractScriptNode(const std::string& nodeName, const std::string& baseUrl);
    // Never runs "shutdown".
    ~TAbstractScriptNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractScriptNode)

    enum TScriptKind : std::uint8_t { skNone, skScriptLanguage, skCompiled };

    bool Initialized() const { return m_initialized; }
    TScriptKind ScriptKind() const { return m_kind; }
    // The lines of a compiled url: event=handler or a bare name.
    const std::vector<std::string>& CompiledHandlers() const { return m_compiledHandlers; }

    // On: load from url and run "initialize"; off: run "shutdown".
    void SetScriptActive(bool value);
    // SetScriptActive(true) in two steps, for starting many scripts at
    // once: all are loaded first, then each runs "initialize" and only then
    // the inputs it received meanwhile. What one script's initialize sends
    // another so reaches it whatever their order in the file.
    void LoadScriptForStart();
    void FinishScriptStart();
    // The script nodes of every class alive in the process, on any thread:
    // with none, no graph holds one, and a walk looking for them need not start.
    static std::int32_t LiveCount() { return s_liveCount.load(std::memory_order_relaxed); }
    void ClearScriptEventTimes();
    // Nothing unless initialized and in a scene; value may be null.
    void RunScriptFunction(const std::string& functionName, const TX3DField* value);

protected:
    // The input's handler runs the function of the declaring field or of the event.
    void HookScriptInput(TX3DEvent* event);

private:
    bool TryScriptUrl(const std::string& url);
    void ScriptInputReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void UrlChangedReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);

    static inline std::atomic<std::int32_t> s_liveCount{0};

    bool m_initialized = false;
    // Loaded, "initialize" not run yet: inputs wait in m_inputsBeforeStart.
    bool m_startPending = false;
    TScriptKind m_kind = skNone;
    std::vector<std::string> m_compiledHandlers;
    std::unique_ptr<IScriptLanguageProgram> m_program;
    struct TInputBeforeStart {
        std::string FunctionName;
        std::unique_ptr<TX3DField> Value;
    };
    std::vector<TInputBeforeStart> m_inputsBeforeStart;
};

#define X3D_FIELDS_TScriptNode(FIELD, EVENT)                                                                           \
    FIELD(TSFBool, DirectOutput, "directOutput", atInitializeOnly, .Default = "FALSE")                                 \
    FIELD(TSFBool, MustEvaluate, "mustEvaluate", atInitializeOnly, .Default = "FALSE")

class TScriptNode : public TAbstractScriptNode {
    X3D_NODE_CLASS(TScriptNode)
public:
    explicit TScriptNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TScriptNode)

    void InterfaceDeclarationAdded(TX3DInterfaceDeclaration* declaration) override;
};

// Script.
void RegisterScriptNodes(TNodesManager& manager);
