// The built-in GLSL texts of generated shaders: the vertex, fragment and
// geometry templates with their plug points ("/* PLUG: name (args) */")
// and declaration marker ("/* PLUG-DECLARATIONS */"), the per-light
// template, the shadow-map function libraries, and the screen-effect
// vertex shader and function library.
#pragma once

#include <string>

extern const char* const VertexShaderTemplate;
extern const char* const FragmentShaderTemplate;
extern const char* const GeometryShaderTemplate;
// "<Light>" stands for the OpenGL light number.
extern const char* const LightShaderTemplate;
// Shared by the depth-compare filters; selected by a leading define
// (none, PCF4, PCF4_BILINEAR, PCF16).
extern const char* const ShadowMapLibrary;
// Variance shadow maps, over a plain sampler of the depth moments.
extern const char* const VarianceShadowMapLibrary;
extern const char* const ScreenEffectVertexShader;
// Selected by the defines DEPTH, MULTI_SAMPLING and MULTI_SAMPLING_<n>.
extern const char* const ScreenEffectLibrary;
