// FontStyle's choice of family, style and justification with its warnings,
// and the box of a Text from the font metrics.
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace x3d_test;

namespace {

void SetStrings(TMFString& field, std::initializer_list<const char*> items)
{
    field.Items().Clear();
    for (const char* item : items)
        field.Items().Add(item);
}

class X3DTextTest : public ::testing::Test {
protected:
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DTextTest, FamilyIsTheFirstKnownOneAndUnknownOnesWarnAtEachCall)
{
    TFontStyleNode style;
    EXPECT_EQ(style.GetFamily(), ffSerif);
    SetStrings(*style.FdFamily, {"FOO", "SANS"});
    EXPECT_EQ(style.GetFamily(), ffSans);
    EXPECT_EQ(style.GetFamily(), ffSans);
    EXPECT_EQ(Warnings.Messages(),
              (std::vector<std::string>{"Font family \"FOO\" not supported", "Font family \"FOO\" not supported"}));
    Warnings.Warnings().clear();
    SetStrings(*style.FdFamily, {});
    EXPECT_EQ(style.GetFamily(), ffSerif);
    EXPECT_TRUE(Warnings.Messages().empty());
}

TEST_F(X3DTextTest, StyleGivesBoldAndItalicAndAnUnknownStyleWarnsTwice)
{
    TFontStyleNode style;
    style.FdStyle->SetValue("BOLDITALIC");
    EXPECT_TRUE(style.GetBold());
    EXPECT_TRUE(style.GetItalic());
    style.FdStyle->SetValue("bold");
    style.SelectFont();
    EXPECT_EQ(Warnings.Messages(),
              (std::vector<std::string>{"Font style \"bold\" not supported", "Font style \"bold\" not supported"}));
}

TEST_F(X3DTextTest, JustifyWarningsAreGivenOncePerNode)
{
    TFontStyleNode lower;
    SetStrings(*lower.FdJustify, {"middle"});
    EXPECT_EQ(lower.GetJustify(), fjMiddle);
    EXPECT_EQ(lower.GetJustify(), fjMiddle);
    EXPECT_EQ(Warnings.Messages(),
              std::vector<std::string>{"Font justify value \"middle\" should be specified in uppercase"});

    Warnings.Warnings().clear();
    TFontStyleNode old;
    SetStrings(*old.FdJustify, {"LEFT"});
    EXPECT_EQ(old.GetJustify(), fjBegin);
    SetStrings(*old.FdJustify, {"RIGHT"});
    EXPECT_EQ(old.GetJustify(), fjEnd);
    EXPECT_EQ(
        Warnings.Messages(),
        std::vector<std::string>{"Font justify \"LEFT\" should not be used in VRML >= 2.0, use \"BEGIN\" instead"});

    Warnings.Warnings().clear();
    TFontStyleNode other;
    SetStrings(*other.FdJustify, {"BEGIN", "MIDDLE"});
    EXPECT_EQ(other.GetJustify(), fjBegin);
    SetStrings(*other.FdJustify, {"SIDEWAYS"});
    EXPECT_EQ(other.GetJustify(), fjBegin);
    EXPECT_EQ(other.GetJustify(), fjBegin);
    EXPECT_EQ(Warnings.Messages(), std::vector<std::string>{"Font justify \"SIDEWAYS\" not supported"});
}

TEST_F(X3DTextTest, TextBoxFollowsLinesSizeSpacingAndJustification)
{
    TTextNode text;
    EXPECT_EQ(text.GetFontStyle(), nullptr);
    SetStrings(*text.FdString, {"ab", "abcd"});
    const TOutlineFontData& font = TFontStyleNode::DefaultFont();
    const float width = font.TextWidth("abcd") / font.RowHeight();
    const float descend = font.Descend() / font.RowHeight();
    // Class defaults: size 1, spacing 1, BEGIN.
    TBox3D box = text.LocalBoundingBox(State, nullptr, nullptr);
    EXPECT_FLOAT_EQ(box[0][0], 0);
    EXPECT_FLOAT_EQ(box[1][0], width);
    EXPECT_FLOAT_EQ(box[1][1], 1 - descend);
    EXPECT_FLOAT_EQ(box[0][1], -1 - descend);
    EXPECT_EQ(text.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_EQ(text.VerticesCount(State, false, nullptr, nullptr), 0u);

    auto* style = new TFontStyleNode();
    style->FdSize->SetValue(2);
    style->FdSpacing->SetValue(1.5f);
    SetStrings(*style->FdJustify, {"END"});
    text.FdFontStyle->SetValue(style);
    box = text.LocalBoundingBox(State, nullptr, nullptr);
    EXPECT_FLOAT_EQ(box[0][0], -2 * width);
    EXPECT_FLOAT_EQ(box[1][0], 0);
    EXPECT_FLOAT_EQ(box[0][1], 1.5f * 2 * -1 - 2 * descend);
    // The world box is the local one transformed.
    TranslationMatrices({0, 0, 3}, State.Transform, State.InvertedTransform);
    EXPECT_FLOAT_EQ(text.BoundingBox(State, nullptr, nullptr)[1][2], 3);

    const TBox3D deep = TextBoundingBox(text.FdString->Items(), font, 1, 1, fjMiddle, 0.1f);
    EXPECT_FLOAT_EQ(deep[0][2], -0.1f);
    EXPECT_FLOAT_EQ(deep[1][2], 0);
    EXPECT_FLOAT_EQ(deep[0][0], -width / 2);
}
