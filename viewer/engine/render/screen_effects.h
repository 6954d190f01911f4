// The GLSL side of screen effects: a fragment shader run over a
// full-window quad after the scene was rendered into a texture. The quad's
// fixed vertex shader, and the library through which user code reads the
// rendered colour and depth, with or without multi-sampling.
#pragma once

#include <string>

std::string ScreenQuadVertexCode();
// The defines (DEPTH, MULTI_SAMPLING, MULTI_SAMPLING_<n>) and the library.
std::string ScreenEffectHelpersCode(bool depth);
