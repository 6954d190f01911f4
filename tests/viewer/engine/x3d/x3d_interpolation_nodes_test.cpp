#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_node_test_support.h"
#include "x3d_scene_test_support.h"
#include "x3d_sent_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

TSingleList Keys(std::initializer_list<float> values)
{
    TSingleList keys;
    for (float v : values)
        keys.Add(v);
    return keys;
}

void SendFraction(TAbstractInterpolatorNode& node, float fraction, TX3DTime time = {4.5, 2})
{
    TSFFloat value(nullptr, "set_fraction", fraction);
    node.EventSet_fraction->Send(value, time);
}

}  // namespace

TEST(X3DFindKeyRange, FindsTheRangeHoldingTheFraction)
{
    struct TCase {
        std::vector<float> Keys;
        float Fraction;
        std::int32_t Range;
        float T;  // -1: not set
    };
    const TCase cases[] = {
        {{0, 0.5f, 1}, 0.25f, 1, 0.5f},
        {{0, 0.5f, 1}, 0, 0, -1},
        {{0, 0.5f, 1}, 1, 3, -1},
        {{0, 0.5f, 1}, -1, 0, -1},
        {{0, 0.5f, 1}, 2, 3, -1},
        {{0, 0.5f, 1}, 0.75f, 2, 0.5f},
        // An inner key ends the range at its first occurrence; equal keys give T 0.
        {{0, 0.5f, 0.5f, 1}, 0.5f, 1, 1},
        {{0, 0.5f, 0.5f, 1}, 0.6f, 3, 0.2f},
        {{0, 1, 1, 1, 2}, 1, 1, 1},
        // One key: always before or after it.
        {{0.3f}, 0.1f, 0, -1},
        {{0.3f}, 0.9f, 1, -1},
        // No keys (an LOD without range): nothing is read.
        {{}, 0.5f, 0, -1},
    };
    for (const TCase& c : cases) {
        TSingleList keys;
        for (float k : c.Keys)
            keys.Add(k);
        float t = -1;
        EXPECT_EQ(FindKeyRange(keys, c.Fraction, t), c.Range) << c.Keys.size() << " keys, " << c.Fraction;
        EXPECT_NEAR(t, c.T, 1e-6f) << c.Keys.size() << " keys, " << c.Fraction;
    }
}

TEST(X3DFindKeyRange, SearchesManyKeysByHalves)
{
    TSingleList keys;
    for (int i = 0; i <= 1000; ++i)
        keys.Add(i / 1000.0f);
    float t = 0;
    EXPECT_EQ(FindKeyRange(keys, 0.4005f, t), 401);
    EXPECT_NEAR(t, 0.5f, 1e-2f);
}

TEST(X3DInterpolators, PositionInterpolatorTakesZeroForAMissingValue)
{
    TPositionInterpolatorNode node;
    node.FdKey->Items().Assign(Keys({0, 1}));
    node.FdKeyValue->Items().Add({1, 2, 3});
    TSentValues<TSFVec3f, TVector3Single> sent(*node.EventValue_changed);
    SendFraction(node, 1);
    SendFraction(node, 0.5f, {7, 1});
    SendFraction(node, -3);
    ASSERT_EQ(sent.Values.size(), 3u);
    ExpectNear(sent.Values[0], {0, 0, 0});
    ExpectNear(sent.Values[1], {0.5f, 1, 1.5f});
    ExpectNear(sent.Values[2], {1, 2, 3});
    EXPECT_EQ(sent.Times[1].Seconds, 7);
    EXPECT_EQ(sent.Times[1].Ticks, 1u);
}

TEST(X3DInterpolators, ColorInterpolatorGoesThroughHsv)
{
    struct TCase {
        TVector3Single From, To, Expected;
    };
    for (const TCase& c : {TCase{{1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, TCase{{0, 0, 0}, {1, 0, 0}, {0.5f, 0.25f, 0.25f}}}) {
        TColorInterpolatorNode node;
        node.FdKey->Items().Assign(Keys({0, 1}));
        node.FdKeyValue->Items().Add(c.From);
        node.FdKeyValue->Items().Add(c.To);
        TSentValues<TSFColor, TVector3Single> sent(*node.EventValue_changed);
        SendFraction(node, 0.5f);
        ASSERT_EQ(sent.Values.size(), 1u);
        ExpectNear(sent.Values[0], c.Expected);
    }
}

TEST(X3DInterpolators, OrientationInterpolatorTurnsAlongTheArc)
{
    TOrientationInterpolatorNode node;
    node.FdKey->Items().Assign(Keys({0, 1}));
    node.FdKeyValue->Items().Add({0, 1, 0, 0});
    node.FdKeyValue->Items().Add({0, 1, 0, 3});
    TSentValues<TSFRotation, TVector4Single> sent(*node.EventValue_changed);
    SendFraction(node, 0.5f);
    ASSERT_EQ(sent.Values.size(), 1u);
    const TVector4Single r = sent.Values[0];
    EXPECT_NEAR(r[3], 1.5f, 1e-4f);
    ExpectNear({r[0], r[1], r[2]}, {0, 1, 0}, 1e-4f);
}

TEST(X3DInterpolators, ScalarAndTwoDimensionalInterpolatorsAreLinear)
{
    TScalarInterpolatorNode scalar;
    scalar.FdKey->Items().Assign(Keys({0, 0.5f, 1}));
    for (float v : {10.0f, 20.0f, 40.0f})
        scalar.FdKeyValue->Items().Add(v);
    TSentValues<TSFFloat, float> scalars(*scalar.EventValue_changed);
    SendFraction(scalar, 0.75f);
    SendFraction(scalar, 0.25f);
    EXPECT_EQ(scalars.Values, (std::vector<float>{30, 15}));

    TPositionInterpolator2DNode position;
    position.FdKey->Items().Assign(Keys({0, 1}));
    position.FdKeyValue->Items().Add({0, 2});
    position.FdKeyValue->Items().Add({4, 0});
    TSentValues<TSFVec2f, TVector2Single> positions(*position.EventValue_changed);
    SendFraction(position, 0.25f);
    ASSERT_EQ(positions.Values.size(), 1u);
    EXPECT_FLOAT_EQ(positions.Values[0][0], 1);
    EXPECT_FLOAT_EQ(positions.Values[0][1], 1.5f);
}

TEST(X3DInterpolators, CoordinateInterpolatorSendsOneSetPerKey)
{
    TCoordinateInterpolatorNode node;
    node.FdKey->Items().Assign(Keys({0, 1}));
    for (const TVector3Single& v : {TVector3Single{0, 0, 0}, TVector3Single{2, 0, 0}, TVector3Single{0, 2, 0},
                                    TVector3Single{2, 2, 2}, TVector3Single{9, 9, 9}})
        node.FdKeyValue->Items().Add(v);
    TSentValues<TMFVec3f, std::vector<TVector3Single>> sent(*node.EventValue_changed);
    // Five items over two keys: sets of two, the fifth never used.
    SendFraction(node, 0.5f);
    SendFraction(node, 2);
    ASSERT_EQ(sent.Values.size(), 2u);
    ASSERT_EQ(sent.Values[0].size(), 2u);
    ExpectNear(sent.Values[0][0], {0, 1, 0});
    ExpectNear(sent.Values[0][1], {2, 1, 1});
    ASSERT_EQ(sent.Values[1].size(), 2u);
    ExpectNear(sent.Values[1][1], {2, 2, 2});

    // One vector for two keys: every fraction sends an empty list.
    node.FdKeyValue->Items().SetCount(1);
    for (float fraction : {0.0f, 0.5f, 1.0f})
        SendFraction(node, fraction);
    ASSERT_EQ(sent.Values.size(), 5u);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_TRUE(sent.Values[i].empty()) << i;
}

TEST(X3DInterpolators, NothingIsSentWithoutListenerOrKeys)
{
    TCoordinateInterpolatorNode node;
    node.FdKey->Items().Assign(Keys({0, 1}));
    node.FdKeyValue->Items().Add({1, 1, 1});
    node.FdKeyValue->Items().Add({2, 2, 2});
    // Nobody listens: the temporary value is never even made.
    SendFraction(node, 0.5f);
    TSentValues<TMFVec3f, std::vector<TVector3Single>> sent(*node.EventValue_changed);
    node.FdKey->Items().Clear();
    SendFraction(node, 0.5f);
    EXPECT_TRUE(sent.Values.empty());
}

TEST(X3DInterpolators, SetInterpolatorsOfNormalsColoursAndNumbers)
{
    TNormalInterpolatorNode normals;
    normals.FdKey->Items().Assign(Keys({0, 1}));
    normals.FdKeyValue->Items().Add({1, 0, 0});
    normals.FdKeyValue->Items().Add({0, 1, 0});
    TSentValues<TMFVec3f, std::vector<TVector3Single>> sentNormals(*normals.EventValue_changed);
    SendFraction(normals, 0.5f);
    ASSERT_EQ(sentNormals.Values.size(), 1u);
    ASSERT_EQ(sentNormals.Values[0].size(), 1u);
    ExpectNear(sentNormals.Values[0][0], {std::sqrt(0.5f), std::sqrt(0.5f), 0});

    TColorSetInterpolatorNode colours;
    colours.FdKey->Items().Assign(Keys({0, 1}));
    colours.FdKeyValue->Items().Add({1, 0, 0});
    colours.FdKeyValue->Items().Add({0, 0, 1});
    TSentValues<TMFColor, std::vector<TVector3Single>> sentColours(*colours.EventValue_changed);
    SendFraction(colours, 0.5f);
    ASSERT_EQ(sentColours.Values.size(), 1u);
    ASSERT_EQ(sentColours.Values[0].size(), 1u);
    ExpectNear(sentColours.Values[0][0], {1, 0, 1});

    TVectorInterpolatorNode numbers;
    numbers.FdKey->Items().Assign(Keys({0, 1}));
    for (float v : {0.0f, 10.0f, 4.0f, 20.0f})
        numbers.FdKeyValue->Items().Add(v);
    TSentValues<TMFFloat, std::vector<float>> sentNumbers(*numbers.EventValue_changed);
    SendFraction(numbers, 0.5f);
    ASSERT_EQ(sentNumbers.Values.size(), 1u);
    EXPECT_EQ(sentNumbers.Values[0], (std::vector<float>{2, 15}));

    TCoordinateInterpolator2DNode flat;
    flat.FdKey->Items().Assign(Keys({0, 1}));
    flat.FdKeyValue->Items().Add({0, 0});
    flat.FdKeyValue->Items().Add({2, 4});
    TSentValues<TMFVec2f, std::vector<TVector2Single>> sentFlat(*flat.EventValue_changed);
    SendFraction(flat, 0.25f);
    ASSERT_EQ(sentFlat.Values.size(), 1u);
    EXPECT_FLOAT_EQ(sentFlat.Values[0][0][1], 1);
}

TEST(X3DInterpolators, SplineSquadAndEaseClassesHoldTheirFieldsAndNeverSend)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                            "SplinePositionInterpolator { key [0 1] keyValue [0 0 0, 1 1 1] closed TRUE }\n"
                            "SquadOrientationInterpolator { key [0 1] keyValue [0 1 0 0, 0 1 0 1] }\n");
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    auto* spline = FirstChild<TSplinePositionInterpolatorNode>(*root);
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->FdClosed->Value());
    TSentValues<TSFVec3f, TVector3Single> sent(*spline->EventValue_changed);
    SendFraction(*spline, 0.5f);
    EXPECT_TRUE(sent.Values.empty());
    auto* squad = dynamic_cast<TSquadOrientationInterpolatorNode*>(root->FdChildren->GetItem(1));
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->FdKeyValue->Count(), 2);
    // Not an interpolator, nor a child node: it modifies fractions.
    TEaseInEaseOutNode ease;
    EXPECT_EQ(ease.FdKey->Count(), 0);
    EXPECT_FALSE(TEaseInEaseOutNode::ClassInfo.InheritsFrom(&TAbstractInterpolatorNode::ClassInfo));
}

TEST(X3DInterpolators, InterpolatorReadFromAFileAnswersFractions)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "DEF Move PositionInterpolator { key [0 .5 1] keyValue [0 0 0, 1 0 0, 1 1 0] }\n");
    auto* node = FirstChild<TPositionInterpolatorNode>(*root);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    TSentValues<TSFVec3f, TVector3Single> sent(*node->EventValue_changed);
    SendFraction(*node, 0.75f);
    ASSERT_EQ(sent.Values.size(), 1u);
    ExpectNear(sent.Values[0], {1, 0.5f, 0});
    EXPECT_EQ(NodesManagerInstance().NodeTypeNameToClass("PositionInterpolator", Vrml97),
              &TPositionInterpolatorNode::ClassInfo);
}
