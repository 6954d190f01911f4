#include "viewer/engine/render/opengl_information.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/render/glsl_program.h"

#include <GL/glu.h>

namespace {

const char* const NL = "\r\n";

std::string Truth(bool value)
{
    return value ? "TRUE" : "FALSE";
}

std::string SupportName(TGLSupportLevel level)
{
    switch (level) {
    case TGLSupportLevel::None: return "None";
    case TGLSupportLevel::Extension: return "Extension";
    case TGLSupportLevel::Standard: return "Standard";
    }
    return "None";
}

std::string GLText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::string GLUText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gluGetString(name));
    return text ? text : "";
}

std::string Int(GLenum name)
{
    return IntToStr(GLGetInt(name));
}

}  // namespace

std::string DescribeVersion(const TGenericGLVersion& version)
{
    return "  Version parsed: major: " + IntToStr(version.Major) + ", minor: " + IntToStr(version.Minor)
        + ", release exists: " + Truth(version.ReleaseExists) + ", release: " + IntToStr(version.Release)
        + ", vendor-specific information: \"" + version.VendorVersion + "\"";
}

std::string DescribeVendor(const TGLVersion& version)
{
    // The vendor and renderer texts are inserted as they are, never as a format.
    std::string s;
    s += "  Vendor-specific version parsed: major: " + IntToStr(version.VendorMajor)
        + ", minor: " + IntToStr(version.VendorMinor) + ", release: " + IntToStr(version.VendorRelease) + NL;
    s += "  Vendor: " + GLText(GL_VENDOR) + NL;
    s += "  Renderer: " + GLText(GL_RENDERER) + NL + NL;
    s += "  NVidia: " + Truth(version.VendorNVidia) + NL;
    s += "  ATI: " + Truth(version.VendorATI) + " (fglrx: " + Truth(version.Fglrx) + ")" + NL;
    s += "  Intel: " + Truth(version.VendorIntel) + NL;
    s += "  Mesa: " + Truth(version.Mesa) + NL + NL;
    s += "  Buggy glGenerateMipmap(EXT): " + Truth(version.UnreliableGenerateMipmap) + NL;
    s += "  Buggy GL_LIGHT_MODEL_TWO_SIDE: " + Truth(version.UnreliableTwoSidedLighting) + NL;
    s += "  Buggy VBO: " + Truth(version.UnreliableVertexBuffers) + NL;
    s += "  Buggy shader shadow map: " + Truth(version.UnreliableShadowMapMatrix) + NL;
    s += "  Buggy GLSL \"const in gl_XxxParameters\" declaration: " + Truth(version.NoConstParameters) + NL;
    s += "  Buggy FBO rendering to multi-sampling texture: " + Truth(version.UnreliableMultisampleTextures) + NL;
    s += "  Buggy FBO rendering to cube map texture: " + Truth(version.UnreliableCubeMapFramebuffer) + NL;
    s += "  Buggy swap buffers with non-standard glViewport: " + Truth(version.ResetViewportBeforeRender) + NL;
    s += "  Buggy 32-bit depth buffer: " + Truth(version.UnreliableDepth32Buffer);
    return s;
}

std::string GLInformationReport()
{
    const TGLFeatures& f = *GLFeatures;
    std::string s;
    s += "OpenGL information (detected by " + ApplicationName() + "):" + NL + NL;

    s += std::string("--------") + NL + "Version:" + NL + "  Version string: " + GLText(GL_VERSION) + NL
        + DescribeVersion(*GLVersion) + NL + DescribeVendor(*GLVersion) + NL + NL;

    s += std::string("------------------------") + NL + "Real versions available:" + NL
        + "(checks both version string and actual functions availability in GL library, to secure from buggy "
          "OpenGL implementations)"
        + NL + NL;
    const std::pair<const char*, bool> versions[] = {{"1.2", f.HasGL12}, {"1.3", f.HasGL13}, {"1.4", f.HasGL14},
                                                     {"1.5", f.HasGL15}, {"2.0", f.HasGL20}, {"2.1", f.HasGL21},
                                                     {"3.0", f.HasGL30}, {"3.1", f.HasGL31}, {"3.2", f.HasGL32},
                                                     {"3.3", f.HasGL33}, {"4.0", f.HasGL40}};
    for (const auto& [name, has] : versions)
        s += std::string("  ") + name + ": " + Truth(has) + NL;
    s += NL;

    const std::string framebuffer = f.FramebufferSupport == TGLSupportLevel::Standard
        ? "Standard (or ARB \"core extension\")"
        : SupportName(f.FramebufferSupport);
    const std::pair<const char*, std::string> features[] = {
        {"  GLSL shaders support: ", SupportName(TGLSLProgram::DetectSupport())},
        {"  Multi-texturing: ", Truth(f.MultiTextureEnabled)},
        {"  Framebuffer Object: ", framebuffer},
        {"  Multi-sampling for FBO buffers and textures: ", Truth(f.FramebufferMultisampling)},
        {"  Vertex Buffer Object: ", Truth(f.UseVertexBuffers)},
        {"  GenerateMipmap available (and reliable): ", Truth(CanGenerateMipmap())},
        {"  Cube map textures: ", SupportName(f.CubeMapSupport)},
        {"  S3TC compressed textures: ", Truth(f.HasS3TC)},
        {"  3D textures: ", SupportName(f.Texture3DSupport)},
        {"  Textures non-power-of-2: ", Truth(f.HasNonPowerOfTwoTextures)},
        {"  Blend constant parameter: ", Truth(f.HasBlendConstant)},
        {"  Float textures: ", Truth(f.HasFloatTextures)},
        {"  Depth textures: ", Truth(f.HasDepthTextures)},
        {"  Packed depth + stencil: ", Truth(f.HasPackedDepthStencil)},
    };
    s += std::string("---------") + NL + "Features:" + NL;
    for (const auto& [label, value] : features)
        s += label + value + NL;

    s += std::string(NL) + "  All extensions: " + GLText(GL_EXTENSIONS) + NL + NL;

    s += std::string("-----------------------------") + NL + "OpenGL utility (GLU) version:" + NL
        + "  Version string: " + GLUText(GLU_VERSION) + NL + DescribeVersion(*GLUVersion) + NL
        + "  Extensions: " + GLUText(GLU_EXTENSIONS) + NL + NL;

    s += std::string("---------------------------") + NL + "Current buffers bit depths:" + NL;
    s += "  Color (red / greeen / blue / alpha): " + Int(GL_RED_BITS) + " / " + Int(GL_GREEN_BITS) + " / "
        + Int(GL_BLUE_BITS) + " / " + Int(GL_ALPHA_BITS) + NL;
    s += "  Depth: " + Int(GL_DEPTH_BITS) + NL;
    s += "  Index: " + Int(GL_INDEX_BITS) + NL;
    s += "  Stencil: " + Int(GL_STENCIL_BITS) + NL;
    s += "  Accumulation (red / greeen / blue / alpha): " + Int(GL_ACCUM_RED_BITS) + " / " + Int(GL_ACCUM_GREEN_BITS)
        + " / " + Int(GL_ACCUM_BLUE_BITS) + " / " + Int(GL_ACCUM_ALPHA_BITS) + NL;
    s += "  Double buffer: " + Truth(GLGetInt(GL_DOUBLEBUFFER) == 1) + NL;
    s += "  Multisampling (full-screen antialiasing): " + Truth(f.HasMultisample) + NL;
    s += "    Current: " + IntToStr(f.CurrentSampleCount) + " samples per pixel" + NL + NL;

    s += std::string("-------------") + NL + "Stack depths:" + NL;
    const std::pair<const char*, GLenum> stacks[] = {
        {"  Attributes: ", GL_MAX_ATTRIB_STACK_DEPTH},   {"  Client attributes: ", GL_MAX_CLIENT_ATTRIB_STACK_DEPTH},
        {"  Modelview: ", GL_MAX_MODELVIEW_STACK_DEPTH}, {"  Projection: ", GL_MAX_PROJECTION_STACK_DEPTH},
        {"  Texture: ", GL_MAX_TEXTURE_STACK_DEPTH},     {"  Name: ", GL_MAX_NAME_STACK_DEPTH}};
    for (const auto& [label, name] : stacks)
        s += label + Int(name) + NL;
    s += NL;

    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const std::pair<const char*, std::string> limits[] = {
        {"  Max clip planes: ", IntToStr(f.MaxUserClipPlanes)},
        {"  Max lights: ", IntToStr(f.MaxLights)},
        {"  Max eval order: ", Int(GL_MAX_EVAL_ORDER)},
        {"  Max list nesting: ", Int(GL_MAX_LIST_NESTING)},
        {"  Max pixel map table: ", Int(GL_MAX_PIXEL_MAP_TABLE)},
        {"  Max texture size: ", IntToStr(f.MaxTextureEdge)},
        {"  Max viewport dims: ", "width " + IntToStr(viewport[0]) + " / height " + IntToStr(viewport[1])},
        {"  Max texture units: ", IntToStr(f.TextureUnitCount)},
        {"  Max cube map texture size: ",
         f.CubeMapSupport == TGLSupportLevel::None ? "Cube maps not available" : IntToStr(f.MaxCubeMapEdge)},
        {"  Max 3d texture size: ",
         f.Texture3DSupport == TGLSupportLevel::None ? "3D textures not available" : IntToStr(f.Max3DTextureEdge)},
        {"  Max texture max anisotropy: ",
         f.HasAnisotropicFiltering ? FloatToStrG(f.MaxAnisotropy, 7) : "EXT_texture_filter_anisotropic not available"},
        {"  Query counter bits (for occlusion query): ",
         f.HasOcclusionQuery ? IntToStr(f.OcclusionQueryBits) : "ARB_occlusion_query not available"},
        {"  Max renderbuffer size: ",
         f.FramebufferSupport == TGLSupportLevel::None ? "Framebuffer not available" : IntToStr(f.MaxRenderbufferEdge)},
    };
    s += std::string("-------") + NL + "Limits:" + NL;
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        s += limits[i].first + limits[i].second;
        if (i + 1 < std::size(limits))
            s += NL;
    }
    RaiseIfGLError("");
    return s;
}
