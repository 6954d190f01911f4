#include "viewer/engine/x3d/nodes/x3d_event_utilities_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Writes "<event> <value>" for every value the listened events send, in
// order, so tests see which outputs fired and in what sequence.
class TOutputLog {
public:
    void Listen(TX3DEvent& event)
    {
        TX3DEventReceive receive;
        receive.Code = [](void* data, TX3DEvent* e, const TX3DField& value, const TX3DTime& time) {
            auto* self = static_cast<TOutputLog*>(data);
            std::string text;
            if (const auto* b = dynamic_cast<const TSFBool*>(&value))
                text = b->Value() ? "TRUE" : "FALSE";
            else if (const auto* i = dynamic_cast<const TSFLong*>(&value))
                text = std::to_string(i->Value());
            else if (const auto* t = dynamic_cast<const TSFDouble*>(&value))
                text = std::to_string(t->Value());
            self->Lines.push_back(e->Name() + " " + text);
            self->Times.push_back(time);
        };
        receive.Data = this;
        event.OnReceive().Add(receive);
    }
    std::vector<std::string> Lines;
    std::vector<TX3DTime> Times;
};

void SendBool(TX3DEvent& event, bool v, TX3DTime time = {3.25, 1})
{
    TSFBool value(nullptr, event.Name(), v);
    event.Send(value, time);
}

void SendFraction(TAbstractSequencerNode& node, float f)
{
    TSFFloat value(nullptr, "set_fraction", f);
    node.EventSet_fraction->Send(value, TX3DTime{1, 0});
}

// An IntegerSequencer read from a file, with the file that owns it.
struct TReadSequencer {
    std::unique_ptr<TX3DRootNode> Root;
    TIntegerSequencerNode* operator->() const { return FirstChild<TIntegerSequencerNode>(*Root); }
    TIntegerSequencerNode& operator*() const { return *FirstChild<TIntegerSequencerNode>(*Root); }
};

TReadSequencer IntegerSequencer(const char* body)
{
    TReadSequencer read{ReadClassic(std::string("#X3D V3.2 utf8\nPROFILE Full\nIntegerSequencer { ") + body + " }")};
    EXPECT_NE(FirstChild<TIntegerSequencerNode>(*read.Root), nullptr);
    return read;
}

}  // namespace

TEST(X3DEventUtilities, IntegerSequencerSendsOnlyWhenTheKeyIntervalChanges)
{
    auto node = IntegerSequencer("key [0 0.5 1] keyValue [10 20 30]");
    TOutputLog log;
    log.Listen(*node->EventValue_changed);
    struct TStep {
        float Fraction;
        std::vector<std::string> SentSoFar;
    };
    const TStep steps[] = {{0, {"value_changed 10"}},
                           {0.25f, {"value_changed 10"}},
                           {0.5f, {"value_changed 10"}},
                           {0.75f, {"value_changed 10", "value_changed 20"}},
                           {1.0f, {"value_changed 10", "value_changed 20", "value_changed 30"}},
                           {1.5f, {"value_changed 10", "value_changed 20", "value_changed 30"}}};
    for (const TStep& step : steps) {
        SendFraction(*node, step.Fraction);
        EXPECT_EQ(log.Lines, step.SentSoFar) << step.Fraction;
    }
    EXPECT_EQ(node->CurrentIndex(), 2);
}

TEST(X3DEventUtilities, SequencerWithFewerKeyValuesWarnsAndSendsNothingPastThem)
{
    TWarningCapture warnings;
    auto node = IntegerSequencer("key [0 0.5 1] keyValue [10 20]");
    TOutputLog log;
    log.Listen(*node->EventValue_changed);
    SendFraction(*node, 1);
    EXPECT_TRUE(log.Lines.empty());
    ASSERT_EQ(warnings.Messages(),
              std::vector<std::string>{"IntegerSequencer node: key and keyValue fields should have the same size"});
    EXPECT_EQ(TWarningCapture::Warnings()[0].Kind, 1);
    // Every change of index warns again; index 0 exists, so it is sent.
    SendFraction(*node, 0);
    EXPECT_EQ(warnings.Messages().size(), 2u);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"value_changed 10"});
}

TEST(X3DEventUtilities, NextAndPreviousStepThroughTheKeysAndWrap)
{
    struct TCase {
        bool Next;
        std::vector<std::int32_t> Indexes;  // after each TRUE
    };
    // From -1: next gives 0, previous the last index.
    const TCase cases[] = {{true, {0, 1, 2, 0}}, {false, {2, 1, 0, 2}}};
    for (const TCase& c : cases) {
        TBooleanSequencerNode node;
        for (float k : {0.0f, 0.5f, 1.0f})
            node.FdKey->Items().Add(k);
        for (bool v : {true, false, false})
            node.FdKeyValue->Items().Add(v);
        TOutputLog log;
        log.Listen(*node.EventValue_changed);
        TX3DEvent& input = c.Next ? *node.EventNext : *node.EventPrevious;
        std::vector<std::int32_t> indexes;
        std::vector<std::string> expectedLines;
        for (std::int32_t expected : c.Indexes) {
            SendBool(input, true);
            SendBool(input, false);
            indexes.push_back(node.CurrentIndex());
            expectedLines.push_back(expected == 0 ? "value_changed TRUE" : "value_changed FALSE");
        }
        EXPECT_EQ(indexes, c.Indexes) << c.Next;
        EXPECT_EQ(log.Lines, expectedLines) << c.Next;
    }
    // Without keys nothing moves; with one key next repeats the index and sends nothing more.
    TBooleanSequencerNode empty;
    SendBool(*empty.EventNext, true);
    EXPECT_EQ(empty.CurrentIndex(), -1);
    TBooleanSequencerNode single;
    single.FdKey->Items().Add(0);
    single.FdKeyValue->Items().Add(true);
    TOutputLog log;
    log.Listen(*single.EventValue_changed);
    SendBool(*single.EventNext, true);
    SendBool(*single.EventNext, true);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"value_changed TRUE"});
}

TEST(X3DEventUtilities, BooleanFilterSendsTheMatchingOutputThenTheNegation)
{
    TBooleanFilterNode node;
    TOutputLog log;
    for (TX3DEvent* e : {node.EventInputFalse, node.EventInputNegate, node.EventInputTrue})
        log.Listen(*e);
    SendBool(*node.EventSet_boolean, true);
    SendBool(*node.EventSet_boolean, false);
    EXPECT_EQ(
        log.Lines,
        (std::vector<std::string>{"inputTrue TRUE", "inputNegate FALSE", "inputFalse FALSE", "inputNegate TRUE"}));
    for (const TX3DTime& t : log.Times)
        EXPECT_EQ(t.Seconds, 3.25);
}

TEST(X3DEventUtilities, BooleanToggleFlipsOnTrueOnlyAndNotifiesEachChange)
{
    TFakeScene scene;
    TBooleanToggleNode node;
    TOutputLog log;
    log.Listen(*node.FdToggle->EventOut());
    SendBool(*node.EventSet_boolean, false);
    EXPECT_FALSE(node.FdToggle->Value());
    SendBool(*node.EventSet_boolean, true);
    EXPECT_TRUE(node.FdToggle->Value());
    SendBool(*node.EventSet_boolean, true);
    EXPECT_FALSE(node.FdToggle->Value());
    // Inside a scene the toggle goes through its own input, so routes hear it.
    node.SetScene(&scene);
    SendBool(*node.EventSet_boolean, true);
    EXPECT_TRUE(node.FdToggle->Value());
    EXPECT_EQ(log.Lines, std::vector<std::string>{"toggle_changed TRUE"});
    EXPECT_EQ(log.Times[0].Seconds, scene.Time.Seconds);
    node.SetScene(nullptr);
}

TEST(X3DEventUtilities, TriggersFireOnAnyInputValue)
{
    TBooleanTriggerNode booleanTrigger;
    TIntegerTriggerNode integerTrigger;
    TTimeTriggerNode timeTrigger;
    TOutputLog log;
    log.Listen(*booleanTrigger.EventTriggerTrue);
    log.Listen(*integerTrigger.EventTriggerValue);
    log.Listen(*timeTrigger.EventTriggerTime);

    TSFTime when(nullptr, "set_triggerTime", 99);
    booleanTrigger.EventSet_triggerTime->Send(when, TX3DTime{2, 0});
    // integerKey defaults to 0, and FALSE fires as TRUE does.
    SendBool(*integerTrigger.EventSet_boolean, false);
    integerTrigger.FdIntegerKey->SetValue(7);
    SendBool(*integerTrigger.EventSet_boolean, true);
    SendBool(*timeTrigger.EventSet_boolean, false, TX3DTime{42.5, 0});
    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"triggerTrue TRUE", "triggerValue 0", "triggerValue 7",
                                        "triggerTime " + std::to_string(42.5)}));
}

TEST(X3DEventUtilities, NodesReadFromFilesKnowTheirTypeNamesAndUrns)
{
    TNodesManager& manager = NodesManagerInstance();
    for (const char* type : {"BooleanFilter", "BooleanSequencer", "BooleanToggle", "BooleanTrigger", "IntegerSequencer",
                             "IntegerTrigger", "TimeTrigger"}) {
        TX3DNodeClass c = manager.UrnToClass(std::string("urn:web3d:x3d:node:") + type);
        ASSERT_NE(c, nullptr) << type;
        EXPECT_STREQ(c->TypeName, type);
        EXPECT_EQ(manager.UrnToClass(std::string("urn:web3d:vrml97:node:") + type), nullptr) << type;
        std::unique_ptr<TX3DNode> node(c->Create("", ""));
        EXPECT_EQ(node->DefaultContainerField, "children");
    }
}
