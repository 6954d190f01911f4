#include "viewer/engine/x3d/fields/x3d_time.h"

#include "viewer/engine/x3d/nodes/material_properties.h"

#include <gtest/gtest.h>

TEST(X3DTime, LaterMeansMoreSecondsOrEqualSecondsAndMoreTicks)
{
    struct TRow {
        TX3DTime A, B;
        bool Later;
    } rows[] = {
        {{5.0, 1}, {5.0, 0}, true},       {{5.0, 0}, {5.0, 0}, false},          {{5.1, 0}, {5.0, 7}, true},
        {{5.0, 7}, {5.1, 0}, false},      {{5.0, 0xFFFFFFFFu}, {5.0, 1}, true}, {{-1e300, 0}, EarliestX3DTime, true},
        {EarliestX3DTime, {0, 0}, false},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(X3DTimeIsLater(row.A, row.B), row.Later) << row.A.Seconds << "," << row.A.Ticks;

    TX3DTimeList list;
    list.Add({1, 2});
    list.Add(EarliestX3DTime);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Ticks, 2u);
}

TEST(X3DMaterialProperties, LookupIgnoresLetterCase)
{
    TMaterialProperties& registry = MaterialPropertiesInstance();
    EXPECT_EQ(&registry, &MaterialPropertiesInstance());
    EXPECT_EQ(registry.FindByTextureName("Brick"), nullptr);

    TMaterialProperties local;
    auto* brick = new TMaterialProperty;
    brick->TextureBaseName = "brick";
    auto* second = new TMaterialProperty;
    second->TextureBaseName = "BRICK";
    local.Add(brick);
    local.Add(second);
    EXPECT_EQ(local.FindByTextureName("Brick"), brick);
    EXPECT_EQ(local.FindByTextureName("Bric"), nullptr);
}
