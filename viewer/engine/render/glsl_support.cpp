#include "viewer/engine/render/glsl_support.h"

TGLSupportLevel GLSLSupportLevel()
{
    if (!GLFeatures) return TGLSupportLevel::None;
    if (GLFeatures->HasGL20) return TGLSupportLevel::Standard;
    if (GLExtensionListed("GL_ARB_shader_objects") && GLExtensionListed("GL_ARB_vertex_shader") &&
        GLExtensionListed("GL_ARB_fragment_shader"))
        return TGLSupportLevel::Extension;
    return TGLSupportLevel::None;
}
