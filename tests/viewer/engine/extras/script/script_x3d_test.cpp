#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "tests/viewer/engine/x3d/x3d_test_support.h"

#include "viewer/engine/extras/script/script_images.h"
#include "viewer/engine/extras/script/script_x3d.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/ui/input_shortcuts.h"

#include "viewer/engine/base/urls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace scene_test;

namespace {

// The integer values one output event sent.
struct TSentValues {
    std::vector<std::int32_t> Items;
    void Receive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
    {
        Items.push_back(static_cast<const TSFLong&>(value).Value());
    }
    void Listen(TX3DEvent* event)
    {
        event->OnReceive().Add(MakeEventReceive<TSentValues, &TSentValues::Receive>(this));
    }
};

std::string SavedValue(TX3DField& field)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, {2, 0}, TX3DEncoding::xeClassic);
    field.SaveToStreamValue(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    return bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

class ScriptBridge : public ::testing::Test {
protected:
    void SetUp() override { RegisterCasScriptX3DLanguage(); }
    void TearDown() override { RegisterScriptLanguage({}); }

    TAbstractScriptNode* Script(const char* name = "S")
    {
        return static_cast<TAbstractScriptNode*>(Scene.RootNode()->FindNode(&TScriptNode::ClassInfo, name, false));
    }

    TWarningCatcher Warnings_;
    TTestScene Scene;
};

}  // namespace

TEST_F(ScriptBridge, AnOutputAssignedTwiceInInitializeSendsTheLastValueOnce)
{
    Scene.Load("DEF S Script { eventOut SFInt32 out "
               "url \"redevezudaro:function initialize(time) out := 1; out := 2\" }");
    TSentValues sent;
    sent.Listen(Script()->FindEvent("out"));
    Scene.SetProcessEvents(true);
    EXPECT_TRUE(Script()->Initialized());
    EXPECT_EQ(sent.Items, std::vector<std::int32_t>{2});
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(ScriptBridge, AScriptRoutedToItselfDropsTheSecondSendOfOneTimeStamp)
{
    TLogCapture log;
    Scene.Load("DEF S Script { eventIn SFInt32 back eventOut SFInt32 out "
               "url \"redevezudaro:function initialize(time) out := 1 "
               "function back(value, time) out := value + 1\" } "
               "ROUTE S.out TO S.back");
    TSentValues sent;
    sent.Listen(Script()->FindEvent("out"));
    Scene.SetProcessEvents(true);
    EXPECT_EQ(sent.Items, std::vector<std::int32_t>{1});
    EXPECT_NE(log.Text().find("VRML Script: Sending event out from Script ignored at <= timestamp ("),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("). Potential loop avoided"), std::string::npos);

    // A later time stamp may send again, and so may the same one after a reset.
    Scene.AdvanceWorldTime(1);
    static_cast<TSFInt32Event*>(Script()->FindEvent("back"))->Send(10, Scene.WorldTime());
    EXPECT_EQ(sent.Items, (std::vector<std::int32_t>{1, 11}));
    Script()->ClearScriptEventTimes();
    static_cast<TSFInt32Event*>(Script()->FindEvent("back"))->Send(20, Scene.WorldTime());
    EXPECT_EQ(sent.Items, (std::vector<std::int32_t>{1, 11, 21}));
}

TEST_F(ScriptBridge, AnInitializeOnlyFieldChangesAtOnceAndTheNextRunReadsIt)
{
    Scene.Load("DEF S Script { field SFInt32 count 1 eventIn SFBool go "
               "url \"redevezudaro:function initialize(time) count := count + 10 "
               "function go(value, time) count := count * 2\" }");
    Scene.SetProcessEvents(true);
    auto* count = static_cast<TSFInt32*>(Script()->FindField("count"));
    EXPECT_EQ(count->Value(), 11);
    EXPECT_FALSE(count->Exposed());
    static_cast<TSFBoolEvent*>(Script()->FindEvent("go"))->Send(true, Scene.WorldTime());
    EXPECT_EQ(count->Value(), 22);
}

TEST_F(ScriptBridge, AnInputOutputFieldChangesThroughItsSetEvent)
{
    Scene.Load("DEF S Script { exposedField SFInt32 level 0 "
               "url \"redevezudaro:function initialize(time) level := 5\" }");
    TSentValues setLevel, levelChanged;
    auto* level = static_cast<TSFInt32*>(Script()->FindField("level"));
    setLevel.Listen(level->EventIn());
    levelChanged.Listen(level->EventOut());
    Scene.SetProcessEvents(true);
    EXPECT_EQ(level->Value(), 5);
    EXPECT_EQ(setLevel.Items, std::vector<std::int32_t>{5});
    EXPECT_EQ(levelChanged.Items, std::vector<std::int32_t>{5});
}

TEST_F(ScriptBridge, AnSFNodeFieldWarnsOnceAndIsNeverWritten)
{
    Scene.Load("DEF S Script { field SFNode n Group { } eventIn SFBool go "
               "url \"redevezudaro:function go(value, time) n := n + 3\" }");
    Scene.SetProcessEvents(true);
    static_cast<TSFBoolEvent*>(Script()->FindEvent("go"))->Send(true, Scene.WorldTime());
    static_cast<TSFBoolEvent*>(Script()->FindEvent("go"))->Send(false, Scene.WorldTime());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], "VRML/X3D: Note that RedeveZudaro is not yet suitable to process values of type SFNode");
    EXPECT_NE(static_cast<TSFNode*>(Script()->FindField("n"))->Value(), nullptr);
}

TEST_F(ScriptBridge, ATouchRoutedThroughAScriptMovesTheShape)
{
    Scene.Load("DEF T Transform { children [ DEF Touch TouchSensor { } Shape { geometry QUAD } ] } "
               "DEF S Script { eventIn SFTime touched eventOut SFVec3f moved "
               "url \"redevezudaro:function touched(value, time) moved := vector(3, 0, 0)\" } "
               "ROUTE Touch.touchTime TO S.touched ROUTE S.moved TO T.set_translation");
    Scene.SetProcessEvents(true);
    const float before = Scene.BoundingBox().Data[0][0];
    TShapeList shapes(Scene.ShapeTree(), false, false, false);
    TTriangle triangle;
    triangle.Setup({TVector3Single{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, shapes.GetItem(0));
    Scene.PointingDeviceMove({&Scene, {0, 0, 0}, &triangle, {0, 0, 5}, {0, 0, -1}}, 5);
    Scene.PointingDeviceActivate(true, 5);
    Scene.PointingDeviceActivate(false, 5);
    auto* transform = static_cast<TTransformNode*>(Scene.RootNode()->FindNode(&TTransformNode::ClassInfo, "T", false));
    const TVector3Single translation = transform->FdTranslation->Value();
    EXPECT_EQ(std::vector<float>(translation.Data, translation.Data + 3), (std::vector<float>{3, 0, 0}));
    EXPECT_FLOAT_EQ(Scene.BoundingBox().Data[0][0], before + 3);
}

TEST_F(ScriptBridge, AnEndlessLoopInInitializeWarnsOnceAndTheSceneStillLoads)
{
    Scene.Load("DEF S Script { eventOut SFInt32 out "
               "url \"redevezudaro:function initialize(time) out := 4; while(true, 0)\" } Shape { geometry QUAD }");
    TSentValues sent;
    sent.Listen(Script()->FindEvent("out"));
    Scene.SetProcessEvents(true);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind("VRML/X3D: Error when executing RedeveZudaro: ", 0), 0u) << Warnings()[0];
    EXPECT_TRUE(Script()->Initialized());
    EXPECT_EQ(Scene.Shapes(false), 1);
    // What was assigned before the error is still sent.
    EXPECT_EQ(sent.Items, std::vector<std::int32_t>{4});
}

TEST_F(ScriptBridge, AProgramFileBesideTheSceneIsFoundByItsExtension)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mirvale_script_bridge";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "scene.wrl")
        << "#VRML V2.0 utf8\nDEF S Script { eventOut SFInt32 out url \"counter.redevezudaro\" }";
    std::ofstream(folder / "counter.redevezudaro") << "function initialize(time) out := 7";
    Scene.LoadRootNode(LoadX3DClassicFromUrl(FilenameToURISafe((folder / "scene.wrl").string()), false, false), true);
    TSentValues sent;
    sent.Listen(Script()->FindEvent("out"));
    Scene.SetProcessEvents(true);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(Script()->Initialized());
    EXPECT_EQ(sent.Items, std::vector<std::int32_t>{7});
}

// The Script scene offered to the classic reader's fuzz target runs as written.
TEST_F(ScriptBridge, TheFuzzSeedSceneRunsItsScript)
{
    const std::string seed = std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/x3d_parser/script_redevezudaro.x3dv";
    Scene.LoadRootNode(LoadX3DClassicFromUrl(FilenameToURISafe(seed), false, false), true);
    TSentValues sent;
    sent.Listen(Script()->FindEvent("out"));
    Scene.SetProcessEvents(true);
    ASSERT_EQ(Warnings().size(), 1u) << Warnings().back();
    EXPECT_EQ(Warnings()[0], "VRML/X3D: Note that RedeveZudaro is not yet suitable to process values of type SFNode");
    EXPECT_EQ(static_cast<TSFInt32*>(Script()->FindField("count"))->Value(), 11);
    // The weights count, then nothing more: the route back is cut at this time stamp.
    EXPECT_EQ(sent.Items, std::vector<std::int32_t>{2});
}

// A Script fed by a TimeSensor's cycleTime sends an output on every cycle,
// from the first: the Logger it is routed to hears 1, 2, 3, ... in order
// as the viewer opens the file, starts its world and lets the time run.
// The second output was once dropped as a loop, sent at a time stamp the
// script had used already, and the start counted as a cycle twice.
TEST_F(ScriptBridge, EveryOutputOfAScriptTickedByATimeSensorReachesTheLogger)
{
    x3d_test::TScratchFolder folder;
    const std::string logged = (folder.Path / "stdout.txt").string();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(logged.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    const std::string scene = std::string(MIRVALE_TEST_DATA_DIR) + "/view/script_ticked_by_time_sensor.x3dv";
    Scene.LoadURL(FilenameToURISafe(scene));
    Scene.StartWorld();
    // Frames of 60 a second for a little more than five cycles of 0.2 s.
    for (int frame = 0; frame < 66; ++frame)
        Scene.AdvanceWorldTime(1.0 / 60);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    std::vector<int> values;
    std::ifstream lines(logged);
    const std::string mark = "Value: o ";
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = line.find(mark); at != std::string::npos && line.starts_with("Logger \"Log\""))
            values.push_back(std::stoi(line.substr(at + mark.size())));
    // At the start and after each 0.2 s: the start, on a whole cycle since
    // 1970, is no cycle of its own a frame later.
    std::vector<int> counted(6);
    std::iota(counted.begin(), counted.end(), 1);
    EXPECT_EQ(values, counted) << x3d_test::FileText(logged);
}

// A script tells the user how a global shortcut is triggered, in the
// shortcut's own words; an unknown name says so.
TEST_F(ScriptBridge, ShortcutDescribesTheGlobalShortcutOfTheName)
{
    auto* forward = new TInputShortcut(nullptr, "Move forward", "script_test_forward", igBasic);
    forward->Assign(K_W, K_Up);
    auto* unbound = new TInputShortcut(nullptr, "Look up", "script_test_look_up", igBasic);
    unbound->Assign(K_None);
    auto* clicked = new TInputShortcut(nullptr, "Attack", "script_test_attack", igOther);
    clicked->Assign(K_Space, K_None, 0, true, mbLeft);
    Scene.Load("DEF S Script { field SFString a \"\" field SFString b \"\" field SFString c \"\" "
               "field SFString d \"\" url \"redevezudaro:function initialize(time) "
               "a := shortcut('script_test_forward'); b := shortcut('script_test_look_up'); "
               "c := SHORTCUT('script_test_attack'); d := shortcut('no_such_shortcut')\" }");
    Scene.SetProcessEvents(true);
    std::vector<std::string> said;
    for (const char* name : {"a", "b", "c", "d"})
        said.push_back(static_cast<TSFString*>(Script()->FindField(name))->Value());
    EXPECT_EQ(said,
              (std::vector<std::string>{"key \"W\" or \"Up\"", "\"Look up\" key", "key \"Space\" or mouse \"left\"",
                                        "(shortcut name \"no_such_shortcut\" undefined)"}));
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    delete forward;
    delete unbound;
    delete clicked;
}

TEST_F(ScriptBridge, AProgramThatDoesNotParseIsALoadWarning)
{
    Scene.Load("DEF S Script { url \"redevezudaro:function initialize(time) +\" }");
    Scene.SetProcessEvents(true);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(Warnings()[0].rfind("VRML/X3D: Exception ECasScriptParserError when loading Script from URL ", 0), 0u)
        << Warnings()[0];
    EXPECT_FALSE(Script()->Initialized());
}

// Each type: a field a with a value copied by the script into a field b
// of the same type; b then saves as a does.
TEST_F(ScriptBridge, EveryFieldTypeOfTheTableTravelsBothWays)
{
    const struct {
        const char* Type;
        const char* Value;
        const char* Start;
    } cases[] = {
        {"SFInt32", "-7", "0"},
        {"SFFloat", "2.5", "0"},
        {"SFDouble", "0.125", "0"},
        {"SFTime", "1.25", "0"},
        {"SFBool", "TRUE", "FALSE"},
        {"SFString", "\"x y\"", "\"\""},
        {"SFVec2f", "1 2", "0 0"},
        {"SFColor", "0.5 0.25 1", "0 0 0"},
        {"SFVec4f", "1 2 3 4", "0 0 0 0"},
        {"SFRotation", "0 1 0 1.5", "0 0 1 0"},
        {"SFVec3d", "1 2 3", "0 0 0"},
        {"SFMatrix3f", "1 2 3 4 5 6 7 8 9", "1 0 0 0 1 0 0 0 1"},
        {"SFMatrix4d", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"},
        {"SFImage", "2 1 3 0xFF0000 0x00FF00", "0 0 1"},
        {"MFInt32", "[3, -4]", "[]"},
        {"MFFloat", "[1, 2.5]", "[]"},
        {"MFDouble", "[1, 0.5]", "[]"},
        {"MFBool", "[TRUE, FALSE]", "[]"},
        {"MFString", "[\"a\", \"b\"]", "[]"},
        {"MFVec3f", "[1 2 3, 4 5 6]", "[]"},
        {"MFColorRGBA", "[1 0 0 1]", "[]"},
        {"MFRotation", "[1 0 0 0.5]", "[]"},
        {"MFVec2d", "[1 2]", "[]"},
        {"MFMatrix3d", "[1 2 3 4 5 6 7 8 9]", "[]"},
    };
    for (const auto& c : cases) {
        TTestScene scene;
        scene.Load(std::string("DEF S Script { field ") + c.Type + " a " + c.Value + " field " + c.Type + " b "
                   + c.Start + " eventIn SFBool go url \"redevezudaro:function go(value, time) b := a\" }");
        scene.SetProcessEvents(true);
        auto* script =
            static_cast<TAbstractScriptNode*>(scene.RootNode()->FindNode(&TScriptNode::ClassInfo, "S", false));
        ASSERT_NE(SavedValue(*script->FindField("b")), SavedValue(*script->FindField("a"))) << c.Type;
        static_cast<TSFBoolEvent*>(script->FindEvent("go"))->Send(true, scene.WorldTime());
        EXPECT_EQ(SavedValue(*script->FindField("b")), SavedValue(*script->FindField("a"))) << c.Type;
    }
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST(ScriptBridgeValues, AFloatImageReachesTheScriptAsEightBits)
{
    auto floats = std::make_unique<TRGBFloatImage>(2, 1, 1);
    floats->PixelPtr(0, 0)[0] = {1.0f, 0.2f, 0.0f};
    floats->PixelPtr(1, 0)[0] = {0.0f, 0.0f, 1.0f};
    TSFImage field(nullptr, "picture", std::move(floats));
    std::unique_ptr<TCasScriptValue> value(CreateValueForField(field));
    AssignValueFromField(*value, field);
    ASSERT_EQ(value->Class(), &TCasScriptImage::ClassInfo);
    EXPECT_FALSE(value->ValueAssigned);
    const auto* bytes = dynamic_cast<const TRGBImage*>(&static_cast<TCasScriptImage&>(*value).Value());
    ASSERT_NE(bytes, nullptr);
    const std::uint8_t* pixels = bytes->TZidariImage::PixelPtr(0, 0);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 6), (std::vector<int>{255, 51, 0, 0, 0, 255}));
}
