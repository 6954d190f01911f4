// Parsing of MultiTexture mode, source and function texts.
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/render/texture_combine_setup.h"

#include <gtest/gtest.h>

namespace {

struct TModeRow {
    const char* Mode;
    TCombinerOp Rgb, Alpha;
    std::uint8_t TextureRgb, TextureAlpha, OtherRgb, OtherAlpha;
    float ScaleRgb, ScaleAlpha;
    bool Disabled, UsesConstantColor;
};

TEST(TextureCombineSetup, ModesGiveCombinerFunctionsArgumentsAndScales)
{
    const TModeRow rows[] = {
        {"", coModulate, coModulate, 1, 1, 2, 2, 1, 1, false, false},
        {"MODULATE2X", coModulate, coModulate, 1, 1, 2, 2, 2, 2, false, false},
        {"modulate4x", coModulate, coModulate, 1, 1, 2, 2, 4, 4, false, false},
        {"MODULATE,REPLACE", coModulate, coReplace, 1, 1, 2, 0, 1, 1, false, false},
        {"modulate / replace", coModulate, coReplace, 1, 1, 2, 0, 1, 1, false, false},
        {"SELECTARG2", coReplace, coReplace, 0, 0, 1, 1, 1, 1, false, false},
        {"ADDSIGNED2X", coAddSigned, coAddSigned, 1, 1, 2, 2, 2, 2, false, false},
        {"SUBTRACT", coSubtract, coSubtract, 1, 1, 2, 2, 1, 1, false, false},
        {"DOTPRODUCT3", coDot3RGBA, coReplace, 1, 1, 2, 2, 1, 1, false, false},
        {"DOTPRODUCT3/MODULATE", coDot3RGB, coModulate, 1, 1, 2, 2, 1, 1, false, false},
        {"BLENDFACTORALPHA", coInterpolate, coInterpolate, 1, 1, 2, 2, 1, 1, false, true},
        {"OFF", coModulate, coModulate, 1, 1, 2, 2, 1, 1, true, false},
    };
    for (const TModeRow& row : rows) {
        SCOPED_TRACE(row.Mode);
        TTextureCombineSetup setup;
        setup.ParseMultiTexture(row.Mode, "", "");
        EXPECT_EQ(setup.Combine.Rgb, row.Rgb);
        EXPECT_EQ(setup.Combine.Alpha, row.Alpha);
        EXPECT_EQ(setup.TextureArgument.Rgb, row.TextureRgb);
        EXPECT_EQ(setup.TextureArgument.Alpha, row.TextureAlpha);
        EXPECT_EQ(setup.OtherArgument.Rgb, row.OtherRgb);
        EXPECT_EQ(setup.OtherArgument.Alpha, row.OtherAlpha);
        EXPECT_EQ(setup.Scale.Rgb, row.ScaleRgb);
        EXPECT_EQ(setup.Scale.Alpha, row.ScaleAlpha);
        EXPECT_EQ(setup.Disabled, row.Disabled);
        EXPECT_EQ(setup.UsesConstantColor, row.UsesConstantColor);
    }
}

TEST(TextureCombineSetup, BlendModesTakeTheirInterpolationFactor)
{
    const std::pair<const char*, TCombinerSource> rows[] = {{"BLENDDIFFUSEALPHA", csPrimaryColor},
                                                            {"BLENDTEXTUREALPHA", csTexture},
                                                            {"BLENDFACTORALPHA", csConstant},
                                                            {"BLENDCURRENTALPHA", csPrevious}};
    for (const auto& [mode, factor] : rows) {
        TTextureCombineSetup setup;
        setup.ParseMultiTexture(mode, "", "");
        EXPECT_EQ(setup.FactorSource, factor) << mode;
    }
}

TEST(TextureCombineSetup, SourcesAreReadOnlyWhenASecondArgumentIsUsed)
{
    scene_test::TWarningCatcher warnings;
    TTextureCombineSetup replaced;
    replaced.ParseMultiTexture("REPLACE", "NO SUCH SOURCE", "");
    EXPECT_TRUE(scene_test::Warnings().empty());
    EXPECT_EQ(replaced.Source.Rgb, csPrimaryColor);

    TTextureCombineSetup modulated;
    modulated.ParseMultiTexture("MODULATE", "no such source", "");
    ASSERT_EQ(scene_test::Warnings().size(), 1u);
    EXPECT_EQ(scene_test::Warnings()[0], "VRML/X3D: Not supported multi-texturing source \"no such source\"");
    EXPECT_EQ(modulated.Source.Rgb, csPrevious);

    TTextureCombineSetup factor;
    factor.ParseMultiTexture("MODULATE", "DIFFUSE,FACTOR", "");
    EXPECT_EQ(factor.Source.Rgb, csPrimaryColor);
    EXPECT_EQ(factor.Source.Alpha, csConstant);
    EXPECT_TRUE(factor.UsesConstantColor);

    TTextureCombineSetup empty;
    empty.ParseMultiTexture("ADD", "", "");
    EXPECT_EQ(empty.Source.Rgb, csPrevious);
}

TEST(TextureCombineSetup, UnknownTextsWarnAndFallBack)
{
    scene_test::TWarningCatcher warnings;
    TTextureCombineSetup mode;
    mode.ParseMultiTexture("Swirl", "", "");
    EXPECT_EQ(mode.Combine.Rgb, coModulate);
    EXPECT_EQ(mode.Combine.Alpha, coModulate);
    TTextureCombineSetup alpha;
    alpha.ParseMultiTexture("ADD,swirl", "", "");
    TTextureCombineSetup function;
    function.ParseMultiTexture("", "", "Twice");
    EXPECT_EQ(function.ResultFunction, rfNone);
    const std::vector<std::string> expected = {
        "VRML/X3D: Not supported multi-texturing mode \"swirl\" for channels \"both RGB and Alpha\"",
        "VRML/X3D: Not supported multi-texturing mode \"swirl\" for channels \"Alpha\"",
        "VRML/X3D: Invalid multi-texturing function \"Twice\""};
    EXPECT_EQ(scene_test::Warnings(), expected);

    TTextureCombineSetup complement;
    complement.ParseMultiTexture("", "", "COMPLEMENT");
    EXPECT_EQ(complement.ResultFunction, rfComplement);
    TTextureCombineSetup replicate;
    replicate.ParseMultiTexture("", "", "AlphaReplicate");
    EXPECT_EQ(replicate.ResultFunction, rfAlphaReplicate);
}

TEST(TextureCombineSetup, EqualSettingsHashEquallyAndDifferentOnesApart)
{
    // A setup reused for another texture must not keep what the earlier mode set.
    TTextureCombineSetup reused;
    reused.ParseMultiTexture("BLENDFACTORALPHA", "FACTOR", "COMPLEMENT");
    reused.ParseMultiTexture("OFF", "", "");
    TTextureCombineSetup fresh;
    fresh.ParseMultiTexture("OFF", "", "");
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(reused.Hash(), fresh.Hash());

    TTextureCombineSetup modulate, modulate2x;
    modulate.ParseMultiTexture("MODULATE", "", "");
    modulate2x.ParseMultiTexture("MODULATE2X", "", "");
    EXPECT_NE(modulate.Hash(), modulate2x.Hash());

    // The default record: modulate, arguments (1, 1) and (2, 2), scales 1,
    // sources and factor primary colour; each field weighted by its prime.
    const std::uint32_t expected = 1 * 1693 + 1 * 1697 + 2 * 1699 + 2 * 1709 + 3 * 1721 + 3 * 1723 + 101 * 1733
        + 101 * 1741 + 1 * 1747 + 1 * 1753 + 1 * 1759 + 1 * 1777 + 1 * 1783 + 1 * 1787;
    EXPECT_EQ(TTextureCombineSetup().Hash(), expected);
}

}  // namespace
