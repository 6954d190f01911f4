#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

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

TEST(ScriptNode, WhatAnInitializeSendsReachesTheOtherScriptWhateverTheOrder)
{
    const char* const sender = "DEF A Script { eventOut SFInt32 go url \"compiled:initialize=startA\" }\n";
    const char* const receiver = "DEF B Script { eventIn SFInt32 take url \"compiled:initialize=startB\ntake\" }\n";
    for (const bool senderFirst : {true, false}) {
        SCOPED_TRACE(senderFirst ? "A before B" : "B before A");
        TScriptScene scene({"startB", "take"});
        scene.NamedScriptHandlers.push_back(
            {"startA", [&scene](const TX3DField*, const TX3DTime& time) {
                 scene.Calls.push_back("startA");
                 static_cast<TSFInt32Event*>(scene.Script("A")->FindEvent("go"))->Send(5, time);
             }});
        scene.Load(std::string(senderFirst ? sender : receiver) + (senderFirst ? receiver : sender)
                   + "ROUTE A.go TO B.take\n");
        scene.SetProcessEvents(true);
        // B hears the value after its own initialize, never before it.
        const std::vector<std::string> expected = senderFirst ? std::vector<std::string>{"startA", "startB", "take:5"}
                                                              : std::vector<std::string>{"startB", "startA", "take:5"};
        EXPECT_EQ(scene.Calls, expected);
        // Once started, an input runs at once.
        static_cast<TSFInt32Event*>(scene.Script("B")->FindEvent("take"))->Send(6, scene.WorldTime());
        EXPECT_EQ(scene.Calls.back(), "take:6");
    }
}

TEST(ScriptNode, AFaultOfOneNodeIsAWarningAndTheOthersGoOn)
{
    const struct {
        const char* Name;
        const char* Scene;
        const char* Warning;
    } cases[] = {
        {"an initialize that fails",
         "DEF Bad Script { url \"compiled:initialize=boom\" }\n"
         "DEF Good Script { url \"compiled:initialize=ok\" }\n",
         "VRML/X3D: Error when processing the events of Script(Bad): boom"},
        {"a time sensor whose receiver fails",
         "DEF BadClock TimeSensor { loop TRUE } DEF GoodClock TimeSensor { loop TRUE }\n"
         "DEF Bad Script { eventIn SFFloat tick url \"compiled:tick=boom\" }\n"
         "DEF Good Script { eventIn SFFloat tick url \"compiled:tick=ok\" }\n"
         "ROUTE BadClock.fraction_changed TO Bad.tick\nROUTE GoodClock.fraction_changed TO Good.tick\n",
         "VRML/X3D: Error when processing the events of TimeSensor(BadClock): boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWarningCatcher warnings;
        TScriptScene scene({"ok"});
        scene.NamedScriptHandlers.push_back(
            {"boom", [](const TX3DField*, const TX3DTime&) -> void { throw std::runtime_error("boom"); }});
        scene.Load(c.Scene);
        scene.SetProcessEvents(true);
        scene.RestartWorldTime(0);
        scene.AdvanceWorldTime(0.5);
        ASSERT_FALSE(scene.Calls.empty());
        EXPECT_EQ(scene.Calls.front().rfind("ok", 0), 0u) << "the other node went on";
        ASSERT_FALSE(Warnings().empty());
        EXPECT_EQ(Warnings().front(), c.Warning);
    }
}
