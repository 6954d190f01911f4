#include "viewer/engine/x3d/fields/x3d_events.h"

#include "viewer/engine/x3d/fields/x3d_typed_events.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// A receiver whose behaviour a test sets; it logs its name at every call.
struct TActor {
    TActor(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) { }
    void Receive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
    {
        Log.push_back(Name);
        Values.push_back(&value);
        if (Action)
            Action(event, value);
    }
    TX3DEventReceive Handler() { return MakeEventReceive<TActor, &TActor::Receive>(this); }

    std::string Name;
    std::vector<std::string>& Log;
    std::vector<const TX3DField*> Values;
    std::function<void(TX3DEvent*, const TX3DField&)> Action;
};

}  // namespace

TEST(X3DEvent, HandlerRemovingItselfRunsOnceAndIsGoneAfterwards)
{
    std::vector<std::string> log;
    TSFBoolEvent event(nullptr, "touched", false);
    TActor a("a", log), b("b", log);
    a.Action = [&](TX3DEvent* e, const TX3DField&) { e->RemoveHandler(a.Handler()); };
    event.OnReceive().Add(a.Handler());
    event.OnReceive().Add(b.Handler());

    event.Send(true, TX3DTime{1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(event.OnReceive().Count(), 1);
    event.Send(true, TX3DTime{2, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(X3DEvent, HandlerRemovedByAnotherStillRunsInTheSendUnderWay)
{
    std::vector<std::string> log;
    TSFBoolEvent event(nullptr, "touched", false);
    TActor a("a", log), b("b", log);
    a.Action = [&](TX3DEvent* e, const TX3DField&) { e->RemoveHandler(b.Handler()); };
    event.OnReceive().Add(a.Handler());
    event.OnReceive().Add(b.Handler());
    event.Send(true, TX3DTime{});
    event.Send(true, TX3DTime{});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(X3DEvent, HandlerAddedDuringSendWaitsForTheNextSend)
{
    std::vector<std::string> log;
    TSFBoolEvent event(nullptr, "touched", false);
    TActor a("a", log), late("late", log);
    bool added = false;
    a.Action = [&](TX3DEvent* e, const TX3DField&) {
        if (!added)
            e->OnReceive().Add(late.Handler());
        added = true;
    };
    event.OnReceive().Add(a.Handler());
    event.Send(true, TX3DTime{});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    event.Send(true, TX3DTime{});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "late"}));
}

TEST(X3DEvent, NestedSendCompletesFirstAndRemovalsWaitForTheOutermost)
{
    std::vector<std::string> log;
    TSFBoolEvent event(nullptr, "touched", false);
    TActor a("a", log), b("b", log);
    std::vector<int> levels;
    int depth = 0;
    a.Action = [&](TX3DEvent* e, const TX3DField&) {
        levels.push_back(e->SendLevel());
        if (depth++ == 0) {
            static_cast<TSFBoolEvent*>(e)->Send(false, TX3DTime{});
            // The inner send asked for the removal; the outer one is still running.
            EXPECT_EQ(e->OnReceive().Count(), 2);
        } else {
            e->RemoveHandler(b.Handler());
        }
    };
    event.OnReceive().Add(a.Handler());
    event.OnReceive().Add(b.Handler());
    event.Send(true, TX3DTime{});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "b"}));
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.SendLevel(), 0);
    EXPECT_EQ(event.OnReceive().Count(), 1);

    // The nested typed send got a value field of its own; the outer one is reused.
    ASSERT_EQ(a.Values.size(), 2u);
    EXPECT_NE(a.Values[0], a.Values[1]);
    event.Send(true, TX3DTime{});
    EXPECT_EQ(a.Values[2], a.Values[0]);
}

TEST(X3DEvent, ExceptionFromAHandlerLeavesTheEventUsable)
{
    std::vector<std::string> log;
    TSFFloatEvent event(nullptr, "fraction", false);
    TActor a("a", log), b("b", log), c("c", log);
    bool fail = true;
    a.Action = [&](TX3DEvent* e, const TX3DField&) { e->RemoveHandler(c.Handler()); };
    b.Action = [&](TX3DEvent*, const TX3DField&) {
        if (fail)
            throw std::runtime_error("handler failed");
    };
    event.OnReceive().Add(a.Handler());
    event.OnReceive().Add(b.Handler());
    event.OnReceive().Add(c.Handler());
    EXPECT_THROW(event.Send(0.5f, TX3DTime{}), std::runtime_error);
    EXPECT_EQ(event.SendLevel(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(event.OnReceive().Count(), 2);

    // The value field went back to the event: the next send reuses it.
    fail = false;
    event.Send(0.25f, TX3DTime{});
    EXPECT_EQ(a.Values[1], a.Values[0]);
    EXPECT_EQ(static_cast<const TSFFloat*>(a.Values[1])->Value(), 0.25f);
}

TEST(X3DEvent, TypedSendDeliversTheValueAsGiven)
{
    // The receiving field applies its own non-negative rule; the event does not.
    TSFFloat radius(nullptr, "radius", 1, true);
    std::vector<std::string> log;
    TActor spy("spy", log);
    float seen = 0;
    spy.Action = [&](TX3DEvent*, const TX3DField& v) { seen = static_cast<const TSFFloat&>(v).Value(); };
    radius.EventIn()->OnReceive().Add(spy.Handler());
    static_cast<TSFFloatEvent*>(radius.EventIn())->Send(-3.0f, TX3DTime{});
    EXPECT_EQ(seen, -3.0f);
    EXPECT_EQ(radius.Value(), 3.0f);
}

TEST(X3DEvent, SendWithoutTimeNeedsAScene)
{
    std::vector<std::string> log;
    TActor a("a", log);
    TFakeNode lonely(nullptr);
    TSFBoolEvent outside(&lonely, "on", true);
    outside.OnReceive().Add(a.Handler());
    outside.Send(true);
    TSFBool value(nullptr, "", true);
    outside.Send(value);
    EXPECT_TRUE(log.empty());

    TFakeScene scene;
    TFakeNode node(&scene);
    TSFTimeEvent inside(&node, "cycleTime", false);
    double received = 0;
    TActor t("t", log);
    t.Action = [&](TX3DEvent*, const TX3DField& v) { received = static_cast<const TSFTime&>(v).Value(); };
    inside.OnReceive().Add(t.Handler());
    EXPECT_TRUE(inside.HasReceivers());
    inside.Send(4.5);
    EXPECT_EQ(log, (std::vector<std::string>{"t"}));
    EXPECT_EQ(received, 4.5);
}

TEST(X3DEvent, AssignCopiesNameAndTypeButNoReceivers)
{
    std::vector<std::string> log;
    TActor a("a", log);
    TSFVec3fEvent source(nullptr, "position", true);
    source.OnReceive().Add(a.Handler());
    source.AddIsClauseName("where");
    TX3DEvent target(nullptr, "other", &TX3DField::ClassInfo, false);
    target.Assign(source);
    EXPECT_EQ(target.Name(), "position");
    EXPECT_EQ(target.FieldClass(), &TSFVec3f::ClassInfo);
    EXPECT_TRUE(target.InEvent());
    EXPECT_EQ(target.IsClauseNames(0), "where");
    EXPECT_FALSE(target.HasReceivers());

    TSFBool notAnEvent(nullptr, "x", false);
    target.Assign(notAnEvent);
    EXPECT_EQ(target.Name(), "position");
}

TEST(X3DEvent, TypedEventsCarryTheirFieldClass)
{
    EXPECT_EQ(TSFColorEvent(nullptr, "c", true).FieldClass(), &TSFColor::ClassInfo);
    EXPECT_EQ(TMFVec3fEvent(nullptr, "p", true).FieldClass(), &TMFVec3f::ClassInfo);
    EXPECT_EQ(TXFAnyEvent(nullptr, "any", true).FieldClass(), &TX3DField::ClassInfo);
    // Exposed fields make the typed event of their own class.
    TSFColor color(nullptr, "diffuseColor", {1, 1, 1});
    EXPECT_NE(dynamic_cast<TSFColorEvent*>(color.EventOut()), nullptr);
    TMFString url(nullptr, "url", {});
    EXPECT_NE(dynamic_cast<TMFStringEvent*>(url.EventIn()), nullptr);
    TSFEnum e(nullptr, "e", {"A"}, 0);
    EXPECT_EQ(e.EventIn()->FieldClass(), &TSFEnum::ClassInfo);
    // Events are written by their nodes, never on their own.
    EXPECT_EQ(color.EventOut()->XmlSaveKind(), xsNone);
}

namespace {

// One change of a receiver list, applied alike to the list and to a plain
// vector standing for it.
struct TReceiverChange {
    enum TKind { Add, Insert, Delete, Remove, Clear } Kind;
    // The receiver (Add, Insert, Remove) or the index (Insert, Delete).
    int Receiver = 0;
    int Index = 0;
};

TX3DEventReceive ReceiverNumbered(int n)
{
    TX3DEventReceive receive;
    receive.Code = [](void*, TX3DEvent*, const TX3DField&, const TX3DTime&) {};
    receive.Data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(n) * 16 + 16);
    return receive;
}

void Apply(const TReceiverChange& change, TX3DEventReceiveList& list, std::vector<TX3DEventReceive>& model)
{
    const TX3DEventReceive receiver = ReceiverNumbered(change.Receiver);
    switch (change.Kind) {
    case TReceiverChange::Add:
        EXPECT_EQ(list.Add(receiver), static_cast<std::int32_t>(model.size()));
        model.push_back(receiver);
        break;
    case TReceiverChange::Insert:
        list.Insert(change.Index, receiver);
        model.insert(model.begin() + change.Index, receiver);
        break;
    case TReceiverChange::Delete:
        list.Delete(change.Index);
        model.erase(model.begin() + change.Index);
        break;
    case TReceiverChange::Remove: {
        const auto found = std::find(model.begin(), model.end(), receiver);
        const std::int32_t index = found == model.end() ? -1 : static_cast<std::int32_t>(found - model.begin());
        EXPECT_EQ(list.Remove(receiver), index);
        if (found != model.end())
            model.erase(found);
        break;
    }
    case TReceiverChange::Clear:
        list.Clear();
        model.clear();
        break;
    }
}

}  // namespace

// The first receiver is kept inside the list, more on the heap: every way
// across that boundary keeps the order a plain list keeps.
TEST(X3DEventReceiveList, KeepsTheOrderOfAPlainListAcrossItsOwnSlotAndTheHeap)
{
    using C = TReceiverChange;
    const std::vector<std::pair<const char*, std::vector<C>>> cases = {
        {"one, removed", {{C::Add, 1}, {C::Remove, 1}, {C::Remove, 1}}},
        {"one, then a second before it", {{C::Add, 1}, {C::Insert, 2, 0}}},
        {"grown past several steps",
         {{C::Add, 1},
          {C::Add, 2},
          {C::Add, 3},
          {C::Add, 4},
          {C::Add, 5},
          {C::Add, 6},
          {C::Add, 7},
          {C::Add, 8},
          {C::Add, 9},
          {C::Insert, 10, 4}}},
        {"shrunk to one and grown again",
         {{C::Add, 1}, {C::Add, 2}, {C::Add, 3}, {C::Delete, 0, 0}, {C::Delete, 0, 1}, {C::Add, 4}, {C::Insert, 5, 1}}},
        {"cleared and used again",
         {{C::Add, 1}, {C::Add, 2}, {C::Clear}, {C::Add, 3}, {C::Insert, 4, 0}, {C::Remove, 3}}},
        {"one receiver twice", {{C::Add, 1}, {C::Add, 1}, {C::Add, 2}, {C::Remove, 1}, {C::Remove, 1}}},
    };
    for (const auto& [name, changes] : cases) {
        SCOPED_TRACE(name);
        TX3DEventReceiveList list;
        std::vector<TX3DEventReceive> model;
        for (const C& change : changes) {
            Apply(change, list, model);
            ASSERT_EQ(list.Count(), static_cast<std::int32_t>(model.size()));
            EXPECT_TRUE(std::equal(list.begin(), list.end(), model.begin(), model.end()));
            for (std::size_t i = 0; i < model.size(); ++i)
                EXPECT_EQ(list.IndexOf(model[i]), std::find(model.begin(), model.end(), model[i]) - model.begin());
        }
    }
    TX3DEventReceiveList list;
    EXPECT_THROW(list.Insert(1, ReceiverNumbered(1)), EListError);
    EXPECT_THROW(list.Delete(0), EListError);
    list.Add(ReceiverNumbered(1));
    EXPECT_THROW(list.Insert(-1, ReceiverNumbered(2)), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    EXPECT_EQ(list.Count(), 1);
}
