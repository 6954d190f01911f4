#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scene_test;

namespace {

// A scene whose compiled-script handlers log their calls as "name" or "name:value".
class TScriptScene : public TTestScene {
public:
    explicit TScriptScene(std::initializer_list<const char*> handlers)
    {
        for (const char* name : handlers)
            NamedScriptHandlers.push_back({name, [this, name](const TX3DField* value, const TX3DTime&) {
                                               std::string entry = name;
                                               if (const auto* number = dynamic_cast<const TSFInt32*>(value)) {
                                                   entry += ':';
                                                   entry += std::to_string(number->Value());
                                               } else if (value) {
                                                   entry += ":value";
                                               }
                                               Calls.push_back(entry);
                                           }});
    }
    TAbstractScriptNode* Script(const char* name)
    {
        return static_cast<TAbstractScriptNode*>(RootNode()->FindNode(&TScriptNode::ClassInfo, name, false));
    }
    std::vector<std::string> Calls;
};

}  // namespace

TEST(ScriptNode, AJavascriptUrlIsRefusedTwice)
{
    TWarningCatcher warnings;
    TScriptScene scene({});
    scene.Load("DEF S Script { url \"javascript:function initialize() { }\" }");
    scene.SetProcessEvents(true);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(Warnings()[0].rfind("VRML/X3D: ECMAScript is not yet implemented, ignoring URL \"javascript:", 0), 0u)
        << Warnings()[0];
    EXPECT_EQ(Warnings()[1], "VRML/X3D: Script node ignored: no supported protocol found");
    EXPECT_FALSE(scene.Script("S")->Initialized());
}

TEST(ScriptNode, CompiledLinesNameTheHandlersOfInitializeAndTheInputs)
{
    TScriptScene scene({"start", "touch", "other", "stop"});
    scene.Load("DEF S Script { eventIn SFInt32 touch eventIn SFInt32 other "
               "url [ \"javascript:nothing\" \"compiled:initialize=start\ntouch\" ] }");
    EXPECT_TRUE(scene.Calls.empty()) << "nothing runs before events are processed";
    scene.SetProcessEvents(true);
    EXPECT_EQ(scene.Calls, std::vector<std::string>{"start"});

    TAbstractScriptNode* script = scene.Script("S");
    static_cast<TSFInt32Event*>(script->FindEvent("touch"))->Send(7, scene.WorldTime());
    static_cast<TSFInt32Event*>(script->FindEvent("other"))->Send(8, scene.WorldTime());
    EXPECT_EQ(scene.Calls, (std::vector<std::string>{"start", "touch:7"}));

    // No line names shutdown: switching off runs nothing, and stays silent.
    scene.SetProcessEvents(false);
    EXPECT_FALSE(script->Initialized());
    EXPECT_EQ(scene.Calls.size(), 2u);
}

TEST(ScriptNode, AnExposedFieldRunsTheFunctionOfItsNameAfterTheChange)
{
    TScriptScene scene({"x"});
    scene.Load("DEF S Script { exposedField SFInt32 x 1 url \"compiled:x\" }");
    scene.SetProcessEvents(true);
    TAbstractScriptNode* script = scene.Script("S");
    auto* x = static_cast<TSFInt32*>(script->FindField("x"));
    x->Send(5);
    EXPECT_EQ(x->Value(), 5);
    EXPECT_EQ(scene.Calls, std::vector<std::string>{"x:5"});
}

TEST(ScriptNode, ANewUrlReloadsAndInitializesAgain)
{
    TScriptScene scene({"first", "second", "bye"});
    scene.Load("DEF S Script { url \"compiled:initialize=first\nshutdown=bye\" }");
    scene.SetProcessEvents(true);
    TAbstractScriptNode* script = scene.Script("S");
    std::unique_ptr<TX3DField> url(TMFString::ClassInfo.CreateUndefined(nullptr, "url", false));
    static_cast<TMFString*>(url.get())->Items().Add("compiled:initialize=second");
    script->FdUrl->Send(*url);
    EXPECT_EQ(scene.Calls, (std::vector<std::string>{"first", "bye", "second"}));
}
