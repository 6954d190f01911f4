// Routes: binding their ends by name with the type and direction checks,
// passing one event per time stamp, losing ends with their nodes, writing.
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace x3d_test;

namespace {

const std::string Header = "#VRML V2.0 utf8\n";

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    return ReadClassic(text, "file:///scenes/");
}

TTransformNode* TransformAt(TX3DRootNode& root, int index)
{
    return dynamic_cast<TTransformNode*>(root.FdChildren->GetItem(index));
}

const std::string TwoTransforms = "DEF T Transform {}\nDEF U Transform {}\n";

}  // namespace

TEST(X3DRoute, ExposedFieldsBindToTheirChangedAndSetEvents)
{
    TWarningCapture warnings;
    auto root = Read(Header + TwoTransforms + "ROUTE T.translation TO U.set_translation\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->Routes().Count(), 1);
    TX3DRoute* route = root->Routes()[0];
    EXPECT_EQ(route->SourceNode(), TransformAt(*root, 0));
    EXPECT_EQ(route->SourceEvent(), TransformAt(*root, 0)->FdTranslation->EventOut());
    EXPECT_EQ(route->DestinationNode(), TransformAt(*root, 1));
    EXPECT_EQ(route->DestinationEvent(), TransformAt(*root, 1)->FdTranslation->EventIn());
    EXPECT_EQ(route->PositionInParent(), 2);

    // An event of T reaches U.
    TSFVec3f value(nullptr, "translation", {1, 2, 3});
    TransformAt(*root, 0)->FdTranslation->EventIn()->Send(value, TX3DTime{1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(TransformAt(*root, 1)->FdTranslation->Value(), TVector3Single{1, 2, 3}));

    EXPECT_NE(WrittenClassic(*root).find("ROUTE T.translation_changed TO U.set_translation\r\n"), std::string::npos);
}

TEST(X3DRoute, WrongEndsWarnAndLeaveTheEndUnbound)
{
    struct TCase {
        std::string Statement, Warning;
        bool SourceBound, DestinationBound;
    };
    const TCase cases[] = {
        {"ROUTE T.translation TO U.rotation",
         "Route has different event types for source (translation_changed, type SFVec3f) and destination "
         "(set_rotation, type SFRotation)",
         true, false},
        {"ROUTE T.set_translation TO U.translation",
         "Route uses wrong event: source of the route (set_translation, type SFVec3f) can only be input event", false,
         true},
        {"ROUTE T.translation TO U.translation_changed",
         "Route uses wrong event: destination of the route (translation_changed, type SFVec3f) can only be output "
         "event",
         true, false},
        {"ROUTE T.bboxSize TO U.translation",
         "Route source specifies field \"bboxSize\" (for node \"T\"), but this is not an exposed field (cannot "
         "generate/receive events)",
         false, true},
        {"ROUTE T.nothing TO U.translation",
         "Route source field/event name \"nothing\" (for node \"T\", type \"Transform\") not found", false, true},
        {"ROUTE T.translation TO V.translation", "Route destination node name \"V\" not found", true, false},
    };
    for (const TCase& c : cases) {
        TWarningCapture warnings;
        auto root = Read(Header + TwoTransforms + c.Statement + "\nDEF V Transform {}\n");
        ASSERT_EQ(warnings.Messages().size(), 1u) << c.Statement;
        EXPECT_EQ(warnings.Messages()[0], c.Warning);
        ASSERT_EQ(root->Routes().Count(), 1);
        TX3DRoute* route = root->Routes()[0];
        EXPECT_EQ(route->SourceEvent() != nullptr, c.SourceBound) << c.Statement;
        EXPECT_EQ(route->SourceNode() != nullptr, c.SourceBound) << c.Statement;
        EXPECT_EQ(route->DestinationEvent() != nullptr, c.DestinationBound) << c.Statement;
        // The file goes on after a route that cannot be bound.
        EXPECT_EQ(root->FdChildren->Count(), 3);
    }
}

TEST(X3DRoute, SyntaxErrorInARouteEndsTheReadingLikeAnyError)
{
    TWarningCapture warnings;
    auto root = Read(Header + TwoTransforms + "ROUTE T.translation U.set_translation\nGroup {}\n");
    EXPECT_EQ(root->FdChildren->Count(), 2);
    EXPECT_EQ(root->Routes().Count(), 0);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Error when reading, will skip the rest of VRML/X3D file"),
              std::string::npos);
}

TEST(X3DRoute, PassesOneEventPerTimeStamp)
{
    auto root = Read(Header + TwoTransforms + "ROUTE T.translation_changed TO U.set_translation\r\n");
    TX3DEvent* source = TransformAt(*root, 0)->FdTranslation->EventOut();
    TSFVec3f& destination = *TransformAt(*root, 1)->FdTranslation;
    struct TStep {
        TX3DTime Time;
        float Value;
        float Expected;
    };
    const TStep steps[] = {
        {{5.0, 0}, 1, 1}, {{5.0, 0}, 2, 1},  // the same stamp again: dropped
        {{5.0, 1}, 3, 3},  // a later tick of the same second passes
        {{4.0, 9}, 4, 3},  // an earlier stamp: dropped
        {{6.0, 0}, 5, 5},
    };
    for (const TStep& step : steps) {
        TSFVec3f value(nullptr, "translation", {step.Value, 0, 0});
        source->Send(value, step.Time);
        EXPECT_EQ(destination.Value()[0], step.Expected) << step.Time.Seconds << " " << step.Time.Ticks;
    }
    root->Routes()[0]->ResetLastEventTime();
    TSFVec3f value(nullptr, "translation", {7, 0, 0});
    source->Send(value, TX3DTime{1.0, 0});
    EXPECT_EQ(destination.Value()[0], 7);
}

TEST(X3DRoute, DestroyedDestinationLeavesTheRouteWithoutIt)
{
    TX3DRoute route;
    auto source = std::make_unique<TTransformNode>("T");
    auto destination = std::make_unique<TTransformNode>("U");
    route.BindSourceTo(source->FdTranslation);
    route.BindDestinationTo(destination->FdTranslation);
    ASSERT_EQ(route.DestinationNode(), destination.get());
    destination.reset();
    EXPECT_EQ(route.DestinationNode(), nullptr);
    EXPECT_EQ(route.DestinationEvent(), nullptr);
    EXPECT_EQ(route.SourceNode(), source.get());
    TSFVec3f value(nullptr, "translation", {1, 0, 0});
    source->FdTranslation->EventOut()->Send(value, TX3DTime{1, 0});

    // A route between the ends of one node loses both with it.
    TX3DRoute loop;
    loop.BindSourceTo(source->FdTranslation);
    loop.BindDestinationTo(source->FdTranslation);
    source.reset();
    EXPECT_EQ(loop.SourceNode(), nullptr);
    EXPECT_EQ(loop.DestinationNode(), nullptr);
}

// A node freed with the routes it holds takes them off their ends' nodes
// and events at once, and leaves the other routes of those ends working.
TEST(X3DRoute, RoutesFreedWithTheirNodeLeaveTheOtherRoutesOfTheirEnds)
{
    auto source = std::make_unique<TTransformNode>("T");
    auto destination = std::make_unique<TTransformNode>("U");
    auto holder = std::make_unique<TGroupNode>("G");
    const auto route = [&](TTransformNode& from, TTransformNode& to) {
        auto made = std::make_unique<TX3DRoute>();
        made->BindSourceTo(from.FdTranslation);
        made->BindDestinationTo(to.FdTranslation);
        return made;
    };
    TX3DEvent& sent = *source->FdTranslation->EventOut();
    const std::int32_t ownReceivers = sent.OnReceive().Count();
    const std::unique_ptr<TX3DRoute> before = route(*source, *destination);
    for (int i = 0; i < 3; ++i)
        holder->Routes().Add(route(*source, *destination).release());
    holder->Routes().Add(route(*source, *source).release());
    const std::unique_ptr<TX3DRoute> after = route(*source, *destination);
    ASSERT_EQ(sent.OnReceive().Count(), ownReceivers + 6);
    ASSERT_EQ(source->DestructionNotifications().Count(), 7);

    holder.reset();
    EXPECT_EQ(sent.OnReceive().Count(), ownReceivers + 2);
    EXPECT_EQ(source->DestructionNotifications().Count(), 2);
    EXPECT_EQ(destination->DestructionNotifications().Count(), 2);
    TSFVec3f value(nullptr, "translation", {4, 0, 0});
    sent.Send(value, TX3DTime{1, 0});
    EXPECT_EQ(destination->FdTranslation->Value()[0], 4);
    EXPECT_EQ(before->LastEventTime().Seconds, 1);
    EXPECT_EQ(after->LastEventTime().Seconds, 1);

    source.reset();
    EXPECT_EQ(before->SourceNode(), nullptr);
    EXPECT_EQ(after->SourceEvent(), nullptr);
    EXPECT_EQ(after->DestinationNode(), destination.get());
}

TEST(X3DRoute, RouteThatCannotBeWrittenWarnsAndWritesNoLine)
{
    TTransformNode unnamed("");
    TTransformNode named("U");
    TX3DRoute route;
    route.BindSourceTo(unnamed.FdTranslation);
    route.BindDestinationTo(named.FdTranslation);
    TWarningCapture warnings;
    TStringWriter w;
    route.SaveToStream(w.Writer);
    EXPECT_EQ(w.Text(), "");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0], "Cannot save VRML route: source node not named");

    // An internal route is never written.
    route.IsInternal = true;
    route.SaveToStream(w.Writer);
    EXPECT_EQ(warnings.Messages().size(), 1u);
}

TEST(X3DRoute, RouteInsideANodeMayNameTheNodeAndIsWrittenThere)
{
    TWarningCapture warnings;
    auto root = Read(Header + "DEF T Transform { children DEF U Transform {} ROUTE T.translation TO U.translation }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    TTransformNode* t = TransformAt(*root, 0);
    ASSERT_EQ(t->Routes().Count(), 1);
    EXPECT_EQ(t->Routes()[0]->SourceNode(), t);
    const std::string text = WrittenClassic(*root);
    auto again = Read(Header + text);
    EXPECT_EQ(WrittenClassic(*again), text);
    EXPECT_NE(text.find("ROUTE T.translation_changed TO U.set_translation"), std::string::npos) << text;
}
