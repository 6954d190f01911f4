// Which switches drop prepared resources, and what Assign copies.
#include "viewer/engine/render/rendering_attributes.h"

#include <gtest/gtest.h>

namespace {

class TCountingAttributes : public TRenderingAttributes {
public:
    void DropStaleResources() override { ++Drops; }
    int Drops = 0;
};

}  // namespace

TEST(RenderingAttributes, OnlyRealChangesDropResources)
{
    TCountingAttributes a;
    a.SetTexturesEnabled(true);
    a.SetBufferObjectsEnabled(true);
    a.SetDefaultMinFilter(minfLinearMipLinear);
    a.SetShadowMapSampling(smsPCF4);
    a.SetShadowMapSampling(smsSimple);
    EXPECT_EQ(a.Drops, 0);
    a.SetShadowMapSampling(smsVariance);
    a.SetShadowMapSampling(smsPCF16);
    a.SetTexturesEnabled(false);
    a.SetVertexColorCallback({nullptr, &a});
    a.SetVertexColorCallback({nullptr, &a});
    EXPECT_EQ(a.Drops, 4);
    EXPECT_FALSE(a.TexturesEnabled());
}

TEST(RenderingAttributes, AssignCopiesTheArrayAndLookSwitchesOnly)
{
    TRenderingAttributes source, target;
    source.SetTexturesEnabled(false);
    source.SetDefaultMagFilter(magfNearest);
    source.OpacityFactor = 0.5f;
    source.LineWidthPixels = 4;
    source.SetDrawMode(dmDepthOnly);
    source.SetShaderUse(suAlways);
    source.SetBufferObjectsEnabled(false);
    source.DepthTestEnabled = false;
    target.Assign(source);
    EXPECT_FALSE(target.TexturesEnabled());
    EXPECT_EQ(target.DefaultMagFilter(), magfNearest);
    EXPECT_EQ(target.OpacityFactor, 0.5f);
    EXPECT_EQ(target.LineWidthPixels, 4);
    EXPECT_EQ(target.DrawMode(), dmComplete);
    EXPECT_EQ(target.ShaderUse(), suWhenNeeded);
    EXPECT_TRUE(target.BufferObjectsEnabled());
    EXPECT_TRUE(target.DepthTestEnabled);
    EXPECT_TRUE(target.SameForArrays(source));
    source.SetTexturesEnabled(true);
    EXPECT_FALSE(target.SameForArrays(source));
}
