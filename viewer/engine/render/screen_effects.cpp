#include "viewer/engine/render/screen_effects.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/render/shader_templates.h"

std::string ScreenQuadVertexCode()
{
    return ScreenEffectVertexShader;
}

std::string ScreenEffectHelpersCode(bool depth)
{
    std::string code;
    if (depth)
        code += "#define DEPTH\r\n";
    if (GLFeatures && GLFeatures->FramebufferMultisampling) {
        const std::int32_t samples = GLFeatures->CurrentSampleCount;
        if (samples > 1)
            code += "#define MULTI_SAMPLING\r\n#define MULTI_SAMPLING_" + std::to_string(samples) + "\r\n";
        if (samples != 1 && samples != 2 && samples != 4 && samples != 8 && samples != 16)
            OnWarning(1, "Screen Effects",
                      "Our GLSL library for screen effects is not prepared for your number of samples "
                      "(anti-aliasing): "
                          + std::to_string(samples)
                          + ". This may indicate that your GPU is very new or very weird. Please submit this as a bug "
                            "(to the issue tracker of Mirvale)"
                            ", citing this message. For now, screen effects will not work.");
    }
    return code + ScreenEffectLibrary;
}

void TShader::SetupScreenEffect(bool needsDepth)
{
    auto& vertex = Source()[TShaderStage::Vertex];
    auto& fragment = Source()[TShaderStage::Fragment];
    vertex.insert(vertex.begin(), ScreenQuadVertexCode());
    const std::string library = ScreenEffectHelpersCode(needsDepth);
    // The user's code follows the library in one compilation unit.
    if (!fragment.empty())
        fragment[0].insert(0, library);
    else
        fragment.push_back(library);
}
