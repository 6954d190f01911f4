#include "viewer/engine/extras/script/script_images.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_warnings;

void CollectWarning(int, const std::string& category, const std::string& message)
{
    g_warnings.push_back(category + ": " + message);
}

std::string Describe(const TCasScriptValue& v)
{
    if (v.Class() == &TCasScriptImage::ClassInfo) {
        const TZidariImage& image = static_cast<const TCasScriptImage&>(v).Value();
        return "image " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + " of "
            + std::to_string(image.ColorComponentsCount());
    }
    if (v.Class() == &TCasScriptVec2f::ClassInfo) {
        const auto& c = static_cast<const TCasScriptVec2f&>(v).Value();
        return "vec2f " + FloatToStrF(c[0], 3) + " " + FloatToStrF(c[1], 3);
    }
    if (v.Class() == &TCasScriptVec3f::ClassInfo || v.Class() == &TCasScriptVec4f::ClassInfo)
        return v.ClassName();
    return DescribeScriptValue(v);
}

// Variables: img and other (images), besides those of the common fixture.
struct TImageFixture : TScriptFixture {
    TCasScriptImage Img{true}, Other{true};
    TCasScriptEnvironment Environment;
    TWarningProc SavedWarning;

    TImageFixture()
    {
        // Whole strings, not literals: GCC 12 at -O3 warns wrongly on a short literal here.
        Img.Name = std::string("img");
        Other.Name = std::string("other");
        g_warnings.clear();
        SavedWarning = SetOnWarning(&CollectWarning);
    }
    ~TImageFixture() { SetOnWarning(SavedWarning); }

    std::string Run(const std::string& expression)
    {
        TCasScriptValuesArray variables = Variables();
        variables.insert(variables.end(), {&Img, &Other});
        return RunScriptExpression(expression, variables, &Describe,
                                   [this](TCasScriptExpression& body) { SetEnvironment(body); });
    }

    // Gives every function node of the tree this fixture's environment.
    void SetEnvironment(TCasScriptExpression& e)
    {
        e.Environment = &Environment;
        if (auto* f = dynamic_cast<TCasScriptFunction*>(&e))
            for (TCasScriptExpression* arg : f->Args)
                SetEnvironment(*arg);
    }

    std::uint8_t Byte(int x, int y, int channel) const { return Img.Value().PixelPtr(x, y)[channel]; }
};

void ExpectAll(const std::vector<TScriptCase>& cases)
{
    ExpectScriptCases<TImageFixture>(cases);
}

TEST(ScriptImages, CreatingReadingAndPainting)
{
    ExpectAll(
        {{"image(2, 3, 4)", "image 2x3 of 4"},
         {"image_components(image(2, 3, 0))", "integer 1"},
         {"image_components(image(2, 3, 7))", "integer 4"},
         {"image_width(image(2, 3, 1)) * 10 + image_height(image(2, 3, 1))", "integer 23"},
         {"img := image(1, 1, 3); image_get(img, 0, 0)", "TCasScriptVec3f"},
         {"img := image(1, 1, 4); image_get(img, 0, 0)", "TCasScriptVec4f"},
         {"img := image(1, 1, 4); image_get_color(img, 0, 0)", "TCasScriptVec3f"},
         {"img := image(1, 1, 2); image_set(img, 0, 0, vector(0, 1)); image_get_color(img, 0, 0)", "float 0"},
         {"img := image(1, 1, 2); image_set(img, 0, 0, vector(0.2, 1)); image_get(img, 0, 0)", "vec2f 0.200 1.000"},
         {"img := image(1, 1, 2); image_set(img, 0, 0, vector(0, 0.6)); image_get_alpha(img, 0, 0)", "float 0.6"},
         {"img := image(1, 1, 1); image_set(img, 0, 0, 1.0); image_get(img, 0, 0)", "float 1"},
         {"img := image(1, 1, 1); image_set(img, 0, 0, 0.0); image_get_alpha(img, 0, 0)", "float 0"},
         {"img := image(2, 2, 3); image_set(img, 1, 1, vector(1, 0, 0))", "image 2x2 of 3"}});
}

TEST(ScriptImages, Errors)
{
    ExpectAll(
        {{"img := image(1, 1, 1); image_set(img, 0, 0, 1)",
          "ECasScriptError: Invalid image color (with alpha) type: TCasScriptInteger, but image has 1 components"},
         {"img := image(1, 1, 4); image_set(img, 0, 0, vector(1, 1, 1))",
          "ECasScriptError: Invalid image color (with alpha) type: TCasScriptVec3f, but image has 4 components"},
         {"img := image(1, 1, 4); image_set_color(img, 0, 0, vector(1, 1, 1, 1))",
          "ECasScriptError: Invalid image color (without alpha) type: TCasScriptVec4f, but image has 4 components"},
         {"img := image(1, 1, 4); image_set_alpha(img, 0, 0, 1)",
          "ECasScriptError: Invalid image alpha type: TCasScriptInteger, but should be a single float"},
         {"image_get(image(2, 3, 1), 2, 0)",
          "ECasScriptError: Invalid image coordinates: (2, 0), while image size is (2, 3)"},
         {"image_get(image(2, 3, 1), 0, -1)",
          "ECasScriptError: Invalid image coordinates: (0, -1), while image size is (2, 3)"},
         {"image_get(image(0, 0, 3), 0, 0)",
          "ECasScriptError: Invalid image coordinates: (0, 0), while image size is (0, 0)"},
         {"image_set(image(1, 1, 1), 0, 0, 1.0)",
          "ECasScriptParserError: First argument of \"image_set\" function is not a writeable operand"},
         {"image_set_alpha(image(1, 1, 2), 0, 0, 1.0)",
          "ECasScriptParserError: First argument of \"image_set_alpha\" function is not a writeable operand"},
         {"img := 1", "ECasScriptAssignError: Assignment from TCasScriptInteger to TCasScriptImage not possible"},
         {"image(-1, 5, 3)",
          "ECasScriptError: Invalid image size: (-1, 5) with 3 components, at most 268435456 bytes allowed"},
         {"image(65536, 65536, 4)",
          "ECasScriptError: Invalid image size: (65536, 65536) with 4 components, at most 268435456 bytes allowed"}});
}

TEST(ScriptImages, BytesRoundToEvenAndClamp)
{
    TImageFixture fixture;
    fixture.Run("img := image(4, 1, 1); image_set(img, 0, 0, 0.5); image_set(img, 1, 0, 2.0); "
                "image_set(img, 2, 0, -1.0); image_set(img, 3, 0, 1.5 / 255)");
    EXPECT_EQ(fixture.Byte(0, 0, 0), 128);
    EXPECT_EQ(fixture.Byte(1, 0, 0), 255);
    EXPECT_EQ(fixture.Byte(2, 0, 0), 0);
    EXPECT_EQ(fixture.Byte(3, 0, 0), 2);

    // The colour alone keeps alpha; alpha alone keeps the colour.
    fixture.Run("img := image(1, 1, 4); image_set(img, 0, 0, vector(0, 0, 0, 0.2)); "
                "image_set_color(img, 0, 0, vector(1, 0.5, 0)); image_set_alpha(img, 0, 0, 0.2)");
    EXPECT_EQ(fixture.Byte(0, 0, 0), 255);
    EXPECT_EQ(fixture.Byte(0, 0, 1), 128);
    EXPECT_EQ(fixture.Byte(0, 0, 2), 0);
    EXPECT_EQ(fixture.Byte(0, 0, 3), 51);
}

TEST(ScriptImages, WarningsLeaveTheCallGoing)
{
    TImageFixture fixture;
    EXPECT_EQ(fixture.Run("image(2, 3, 0)"), "image 2x3 of 1");
    EXPECT_EQ(fixture.Run("img := image(1, 1, 3); image_set(img, 0, 0, vector(0.2, 0.4, 0.6)); "
                          "image_set_alpha(img, 0, 0, 1.0); image_get_alpha(img, 0, 0)"),
              "float 0");
    EXPECT_EQ(fixture.Byte(0, 0, 0), 51);
    EXPECT_EQ(
        g_warnings,
        (std::vector<std::string>{"RedeveZudaro: \"image\" function 3rd parameter (components) must be between 1 and 4",
                                  "RedeveZudaro: \"image_set_alpha\" not allowed on image without alpha channel",
                                  "RedeveZudaro: \"image_get_alpha\" not allowed on image without alpha channel"}));
}

TEST(ScriptImages, AssignmentCopiesThePixels)
{
    TImageFixture fixture;
    fixture.Run("img := image(1, 1, 1); image_set(img, 0, 0, 1.0); other := img; image_set(img, 0, 0, 0.0)");
    EXPECT_EQ(fixture.Byte(0, 0, 0), 0);
    EXPECT_EQ(fixture.Other.Value().PixelPtr(0, 0)[0], 255);
}

TEST(ScriptImages, LoadingResolvesAgainstTheBaseAndOnlyReadsRegularFiles)
{
    TImageFixture fixture;
    fixture.Environment.BaseUrl = FilenameToURISafe(std::string(MIRVALE_TEST_DATA_DIR).append("/images/x.wrl"));
    EXPECT_EQ(fixture.Run("image_components(image_load('rgba.png'))"), "integer 4");
    EXPECT_EQ(fixture.Run("image_components(image_load('gray1.png'))"), "integer 3");

    const std::string missing = CombineURI(fixture.Environment.BaseUrl, "missing.png");
    // Appended piece by piece: GCC 12 takes a chained sum of these for an overflow.
    std::string refusal = "ECasScriptError: Exception ECasScriptError occurred when trying to load image from URL\"";
    refusal += missing;
    refusal += "\" : Scripts may load images only from regular files and data URLs";
    EXPECT_EQ(fixture.Run("image_load('missing.png')"), refusal);
    for (const char* refused : {"/dev/zero", "/work", "http://localhost/a.png"}) {
        const std::string result = fixture.Run(std::string("image_load('") + refused + "')");
        EXPECT_NE(result.find("only from regular files and data URLs"), std::string::npos) << refused << result;
    }
}

}  // namespace
