#include "viewer/engine/render/texture_combine_setup.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/logging.h"

#include <cmath>

namespace {

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Splits at the first "," or "/"; false when the text holds neither.
bool SplitChannels(const std::string& text, std::string& rgb, std::string& alpha)
{
    const auto at = text.find_first_of(",/");
    if (at == std::string::npos)
        return false;
    rgb = Trimmed(text.substr(0, at));
    alpha = Trimmed(text.substr(at + 1));
    return true;
}

}  // namespace

void TTextureCombineSetup::ResetToCombine(TCombinerOp combine)
{
    Combine = {combine, combine};
    TextureArgument = {1, 1};
    OtherArgument = {2, 2};
    Scale = {1, 1};
    Disabled = false;
    UsesConstantColor = false;
    Source = {csPrimaryColor, csPrimaryColor};
    ResultFunction = rfNone;
    FactorSource = csPrimaryColor;
}

void TTextureCombineSetup::ParseMultiTexture(const std::string& mode, const std::string& source,
                                             const std::string& function)
{
    ResetToCombine(coModulate);
    ParseMode(mode);
    if (OtherArgument.Rgb != 0 || OtherArgument.Alpha != 0)
        ParseSource(source);
    ResultFunction = ParseFunction(function);
}

void TTextureCombineSetup::ParseMode(const std::string& mode)
{
    Disabled = false;
    Scale = {1, 1};
    UsesConstantColor = false;
    FactorSource = csPrimaryColor;
    const std::string lower = AnsiLowerCase(mode);
    std::string rgb, alpha;
    if (SplitChannels(lower, rgb, alpha)) {
        if (rgb == "dotproduct3") {
            Combine.Rgb = coDot3RGB;
            TextureArgument.Rgb = 1;
            OtherArgument.Rgb = 2;
        } else {
            ParseSimpleMode(rgb, 0, "RGB");
        }
        ParseSimpleMode(alpha, 1, "Alpha");
    } else {
        ParseBothChannels(lower);
    }
}

void TTextureCombineSetup::ParseBothChannels(const std::string& mode)
{
    const auto blend = [this](TCombinerSource factor) {
        Combine = {coInterpolate, coInterpolate};
        TextureArgument = {1, 1};
        OtherArgument = {2, 2};
        FactorSource = factor;
    };
    if (mode.empty()) {
        Combine = {coModulate, coModulate};
        TextureArgument = {1, 1};
        OtherArgument = {2, 2};
    } else if (mode == "off") {
        Disabled = true;
    } else if (mode == "dotproduct3") {
        Combine = {coDot3RGBA, coReplace};
        TextureArgument = {1, 1};
        OtherArgument = {2, 2};
    } else if (mode == "blenddiffusealpha") {
        blend(csPrimaryColor);
    } else if (mode == "blendtexturealpha") {
        blend(csTexture);
    } else if (mode == "blendfactoralpha") {
        blend(csConstant);
        UsesConstantColor = true;
    } else if (mode == "blendcurrentalpha") {
        blend(csPrevious);
    } else {
        ParseSimpleMode(mode, 0, "both RGB and Alpha");
        Combine.Alpha = Combine.Rgb;
        TextureArgument.Alpha = TextureArgument.Rgb;
        OtherArgument.Alpha = OtherArgument.Rgb;
        Scale.Alpha = Scale.Rgb;
    }
}

void TTextureCombineSetup::ParseSimpleMode(const std::string& mode, int channel, const char* channelName)
{
    struct TRow {
        const char* Text;
        TCombinerOp Combine;
        std::uint8_t TextureArgument, OtherArgument;
        float Scale;  // 0: unchanged
    };
    static constexpr TRow Rows[] = {
        {"modulate", coModulate, 1, 2, 0}, {"modulate2x", coModulate, 1, 2, 2}, {"modulate4x", coModulate, 1, 2, 4},
        {"replace", coReplace, 1, 0, 0},   {"selectarg1", coReplace, 1, 0, 0},  {"selectarg2", coReplace, 0, 1, 0},
        {"add", coAdd, 1, 2, 0},           {"addsigned", coAddSigned, 1, 2, 0}, {"addsigned2x", coAddSigned, 1, 2, 2},
        {"subtract", coSubtract, 1, 2, 0},
    };
    for (const TRow& row : Rows)
        if (mode == row.Text) {
            Combine[channel] = row.Combine;
            TextureArgument[channel] = row.TextureArgument;
            OtherArgument[channel] = row.OtherArgument;
            if (row.Scale != 0)
                Scale[channel] = row.Scale;
            return;
        }
    Combine[channel] = coModulate;
    TextureArgument[channel] = 1;
    OtherArgument[channel] = 2;
    VrmlX3DWarning("Not supported multi-texturing mode \"" + mode + "\" for channels \"" + channelName + "\"");
}

void TTextureCombineSetup::ParseSource(const std::string& source)
{
    const auto sourceOf = [this](const std::string& text) {
        if (text.empty())
            return csPrevious;
        if (text == "diffuse" || text == "specular")
            return csPrimaryColor;
        if (text == "factor") {
            UsesConstantColor = true;
            return csConstant;
        }
        VrmlX3DWarning("Not supported multi-texturing source \"" + text + "\"");
        return csPrevious;
    };
    const std::string lower = AnsiLowerCase(source);
    std::string rgb, alpha;
    if (SplitChannels(lower, rgb, alpha)) {
        Source.Rgb = sourceOf(rgb);
        Source.Alpha = sourceOf(alpha);
    } else {
        Source.Rgb = sourceOf(lower);
        Source.Alpha = Source.Rgb;
    }
}

TResultFunction TTextureCombineSetup::ParseFunction(const std::string& function)
{
    const std::string lower = AnsiLowerCase(function);
    if (lower.empty())
        return rfNone;
    if (lower == "complement")
        return rfComplement;
    if (lower == "alphareplicate")
        return rfAlphaReplicate;
    VrmlX3DWarning("Invalid multi-texturing function \"" + function + "\"");
    return rfNone;
}

std::uint32_t TTextureCombineSetup::Hash() const
{
    std::uint64_t sum = 0;
    const auto add = [&sum](std::int64_t value, std::uint64_t prime) {
        sum += static_cast<std::uint64_t>(value + 1) * prime;
    };
    add(Combine.Rgb, 1693);
    add(Combine.Alpha, 1697);
    add(TextureArgument.Rgb, 1699);
    add(TextureArgument.Alpha, 1709);
    add(OtherArgument.Rgb, 1721);
    add(OtherArgument.Alpha, 1723);
    add(std::lround(100 * Scale.Rgb), 1733);
    add(std::lround(100 * Scale.Alpha), 1741);
    add(Disabled ? 1 : 0, 1747);
    add(UsesConstantColor ? 1 : 0, 1753);
    add(Source.Rgb, 1759);
    add(Source.Alpha, 1777);
    add(FactorSource, 1783);
    add(ResultFunction, 1787);
    return static_cast<std::uint32_t>(sum);
}

unsigned CombinerOpGL(TCombinerOp op)
{
    static constexpr GLenum Values[] = {GL_MODULATE, GL_REPLACE,     GL_ADD_SIGNED, GL_ADD,
                                        GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB,   GL_DOT3_RGBA};
    return Values[op];
}

unsigned CombinerSourceGL(TCombinerSource source)
{
    static constexpr GLenum Values[] = {GL_PRIMARY_COLOR, GL_TEXTURE, GL_CONSTANT, GL_PREVIOUS};
    return Values[source];
}
