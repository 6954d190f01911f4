#include "viewer/engine/base/gl/gl_features.h"

#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/matrices.h"

#include <GL/glu.h>

#include <set>
#include <sstream>

TGLVersion* GLVersion = nullptr;
TGenericGLVersion* GLUVersion = nullptr;
TGLFeatures* GLFeatures = nullptr;
TVector4Single CurrentGLColor{1, 1, 1, 1};
GLuint GLRectangleBuffer = 0;

namespace {

std::set<std::string> g_extensions;

void ReadExtensionList()
{
    g_extensions.clear();
    if (const GLubyte* list = glGetString(GL_EXTENSIONS)) {
        std::istringstream words(reinterpret_cast<const char*>(list));
        std::string word;
        while (words >> word)
            g_extensions.insert(word);
        return;
    }
    // A core-profile context lists its extensions one by one.
    if (GLExt.glGetStringi) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i)
            if (const GLubyte* name = GLExt.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                g_extensions.insert(reinterpret_cast<const char*>(name));
    }
}

std::string GLString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

bool Loaded(TGLEntryGroup group)
{
    return GLExt.GroupLoaded(group);
}

// ARB_framebuffer_object shares the core names of OpenGL 3.0.
bool ARBFramebufferEntriesLoaded()
{
    return GLExt.glGenFramebuffers && GLExt.glDeleteFramebuffers && GLExt.glBindFramebuffer
        && GLExt.glFramebufferTexture2D && GLExt.glFramebufferRenderbuffer && GLExt.glCheckFramebufferStatus
        && GLExt.glGenRenderbuffers && GLExt.glDeleteRenderbuffers && GLExt.glBindRenderbuffer
        && GLExt.glRenderbufferStorage && GLExt.glRenderbufferStorageMultisample && GLExt.glGenerateMipmap;
}

TMatrix4Single g_projectionMatrix = IdentityMatrix4Single;
TDepthRangeMode g_depthRange = TDepthRangeMode::drmFull;
TVector4Single g_clearColor{0, 0, 0, 0};
bool g_scissorOn = false;
TVector2Integer g_rasterPos2D{0, 0};

// The records go with the last context, while it is still current.
struct TRegisterRelease {
    TRegisterRelease() { RegisterReleaseGLInformation(); }
} g_registerRelease;

std::int64_t RowBytes(const TZidariImage& image)
{
    return std::int64_t(image.PixelSize()) * image.Width();
}

}  // namespace

bool GLExtensionListed(const std::string& name)
{
    return g_extensions.count(name) != 0;
}

void RegisterReleaseGLInformation()
{
    static const bool registered = (GLContextCloseEvents().Add(ReleaseGLInformation), true);
    (void)registered;
}

TGLFeatures TGLFeatures::Detect(const TGLVersion& version)
{
    ReadExtensionList();
    TGLFeatures f;
    auto has = [](const char* name) { return GLExtensionListed(name); };

    f.HasGL12 = version.VersionNotBelow(1, 2) && Loaded(TGLEntryGroup::GL12);
    f.HasGL13 = version.VersionNotBelow(1, 3) && Loaded(TGLEntryGroup::GL13);
    f.HasGL14 = version.VersionNotBelow(1, 4) && Loaded(TGLEntryGroup::GL14);
    f.HasGL15 = version.VersionNotBelow(1, 5) && Loaded(TGLEntryGroup::GL15);
    f.HasGL20 = version.VersionNotBelow(2, 0) && Loaded(TGLEntryGroup::GL20);
    f.HasGL21 = version.VersionNotBelow(2, 1) && Loaded(TGLEntryGroup::GL21);
    f.HasGL30 = version.VersionNotBelow(3, 0) && Loaded(TGLEntryGroup::GL30);
    f.HasGL31 = version.VersionNotBelow(3, 1) && Loaded(TGLEntryGroup::GL31);
    f.HasGL32 = version.VersionNotBelow(3, 2) && Loaded(TGLEntryGroup::GL32);
    f.HasGL33 = version.VersionNotBelow(3, 3) && Loaded(TGLEntryGroup::GL33);
    f.HasGL40 = version.VersionNotBelow(4, 0) && Loaded(TGLEntryGroup::GL40);

    f.HasARBWindowPos = has("GL_ARB_window_pos") && Loaded(TGLEntryGroup::ARBWindowPos);
    f.HasMESAWindowPos = has("GL_MESA_window_pos") && Loaded(TGLEntryGroup::MESAWindowPos);
    f.HasARBShadow = has("GL_ARB_shadow");
    f.HasFogCoord = has("GL_EXT_fog_coord") && Loaded(TGLEntryGroup::EXTFogCoord);
    f.HasNVMultisampleFilterHint = has("GL_NV_multisample_filter_hint");

    glHint(GL_FOG_HINT, GL_NICEST);

    f.ClampToEdgeMode = f.HasGL12 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    f.MaxTextureEdge = GLGetInt(GL_MAX_TEXTURE_SIZE);
    f.MaxLights = GLGetInt(GL_MAX_LIGHTS);
    f.TextureUnitCount = f.HasGL13 ? GLGetInt(GL_MAX_TEXTURE_UNITS) : 1;

    f.CubeMapSupport = f.HasGL13         ? TGLSupportLevel::Standard
        : has("GL_ARB_texture_cube_map") ? TGLSupportLevel::Extension
                                         : TGLSupportLevel::None;
    if (f.CubeMapSupport != TGLSupportLevel::None)
        f.MaxCubeMapEdge = GLGetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);

    f.Texture3DSupport = f.HasGL12                                         ? TGLSupportLevel::Standard
        : (has("GL_EXT_texture3D") && Loaded(TGLEntryGroup::EXTTexture3D)) ? TGLSupportLevel::Extension
                                                                           : TGLSupportLevel::None;
    if (f.Texture3DSupport != TGLSupportLevel::None) {
        f.Max3DTextureEdge = GLGetInt(GL_MAX_3D_TEXTURE_SIZE);
        if (f.Max3DTextureEdge == 0)
            f.Texture3DSupport = TGLSupportLevel::None;
    }

    f.HasAnisotropicFiltering = has("GL_EXT_texture_filter_anisotropic");
    if (f.HasAnisotropicFiltering)
        f.MaxAnisotropy = GLGetFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);

    f.HasOcclusionQuery = has("GL_ARB_occlusion_query") && Loaded(TGLEntryGroup::ARBOcclusionQuery);
    if (f.HasOcclusionQuery) {
        GLint bits = 0;
        GLExt.glGetQueryivARB(GL_SAMPLES_PASSED_ARB, GL_QUERY_COUNTER_BITS_ARB, &bits);
        f.OcclusionQueryBits = bits;
    }

    if (f.HasGL30 || (has("GL_ARB_framebuffer_object") && ARBFramebufferEntriesLoaded()))
        f.FramebufferSupport = TGLSupportLevel::Standard;
    else if (has("GL_EXT_framebuffer_object") && Loaded(TGLEntryGroup::EXTFramebuffer))
        f.FramebufferSupport = TGLSupportLevel::Extension;
    if (f.FramebufferSupport != TGLSupportLevel::None) {
        f.MaxRenderbufferEdge = GLGetInt(GL_MAX_RENDERBUFFER_SIZE);
        if (f.MaxRenderbufferEdge == 0)
            f.FramebufferSupport = TGLSupportLevel::None;
    }

    f.MaxUserClipPlanes = GLGetInt(GL_MAX_CLIP_PLANES);
    f.MultiTextureEnabled = f.HasGL13;
    f.FramebufferMultisampling = f.FramebufferSupport == TGLSupportLevel::Standard && has("GL_ARB_texture_multisample")
        && !version.UnreliableMultisampleTextures;

    f.HasMultisample = has("GL_ARB_multisample");
    f.CurrentSampleCount = 1;
    if (f.HasMultisample && GLGetInt(GL_SAMPLE_BUFFERS_ARB) != 0) {
        f.CurrentSampleCount = GLGetInt(GL_SAMPLES_ARB);
        if (f.CurrentSampleCount < 2) {
            OnWarning(wtMinor, "MultiSampling",
                      Format("We successfully got multi-sampling buffer, but only %d samples per pixel. This "
                             "doesn't make much sense, assuming buggy OpenGL implementation, and anti-aliasing "
                             "may not work.",
                             {f.CurrentSampleCount}));
            f.CurrentSampleCount = 1;
        }
    }

    f.HasPackedDepthStencil = has("GL_EXT_packed_depth_stencil");
    f.StencilShadowsPossible = GLGetInt(GL_STENCIL_BITS) > 3;
    f.HasNonPowerOfTwoTextures = has("GL_ARB_texture_non_power_of_two") || f.HasGL20;
    f.HasS3TC = has("GL_ARB_texture_compression") && Loaded(TGLEntryGroup::ARBTextureCompression)
        && has("GL_EXT_texture_compression_s3tc");
    f.UseVertexBuffers = f.HasGL15 && !version.UnreliableVertexBuffers;
    f.HasBlendConstant = (f.HasGL14 || (f.HasGL12 && has("GL_ARB_imaging"))) && !version.Fglrx;
    f.HasFloatTextures = has("GL_ATI_texture_float") || has("GL_ARB_texture_float");
    f.HasDepthTextures = has("GL_ARB_depth_texture");
    return f;
}

void InitGLInformation()
{
    LoadGLEntryPoints();

    delete GLVersion;
    GLVersion = nullptr;
    GLVersion = new TGLVersion(GLString(GL_VERSION), GLString(GL_VENDOR), GLString(GL_RENDERER));

    delete GLUVersion;
    GLUVersion = nullptr;
    const GLubyte* gluVersion = gluGetString(GLU_VERSION);
    GLUVersion = new TGenericGLVersion(gluVersion ? reinterpret_cast<const char*>(gluVersion) : "1.0");

    delete GLFeatures;
    GLFeatures = nullptr;
    GLFeatures = new TGLFeatures(TGLFeatures::Detect(*GLVersion));
}

void ReleaseGLInformation()
{
    if (GLFeatures)  // buffers need the entry points of a live context
        GLFreeBuffer(GLRectangleBuffer);
    delete GLVersion;
    GLVersion = nullptr;
    delete GLUVersion;
    GLUVersion = nullptr;
    delete GLFeatures;
    GLFeatures = nullptr;
    g_extensions.clear();
    ClearGLEntryPoints();
}

// ---------------------------------------------------------------------------
// Errors

std::string GLErrorText(std::uint32_t code)
{
    const char* text;
    switch (code) {
    case GL_NO_ERROR: text = "No error has been recorded."; break;
    case GL_INVALID_ENUM: text = "An unacceptable value is specified for an enumerated argument."; break;
    case GL_INVALID_VALUE: text = "A numeric argument is out of range."; break;
    case GL_INVALID_OPERATION: text = "The specified operation is not allowed in the current state."; break;
    case GL_OUT_OF_MEMORY: text = "There is not enough memory left to execute the command."; break;
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        text = "The command is trying to render to or read from the framebuffer while the currently bound "
               "framebuffer is not framebuffer complete (i.e. the return value from glCheckFramebufferStatus "
               "is not GL_FRAMEBUFFER_COMPLETE).";
        break;
    default: text = "Unknown error."; break;
    }
    return Format("OpenGL error (%d): %s", {static_cast<long long>(code), text});
}

std::string DescribeGLError(std::uint32_t code, const std::string& comment)
{
    return (comment.empty() ? std::string() : comment + "\r\n") + GLErrorText(code);
}

EOpenGLError::EOpenGLError(std::uint32_t code, const std::string& comment)
    : Exception(DescribeGLError(code, comment)), m_errorCode(code)
{
}

void RaiseIfGLError(const std::string& comment)
{
    GLenum code = glGetError();
    if (code != GL_NO_ERROR)
        throw EOpenGLError(code, comment);
}

void RaiseGLUError(GLenum code)
{
    throw EOpenGLError(code, std::string());
}

// ---------------------------------------------------------------------------
// Queries and state helpers

std::int32_t GLGetInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

float GLGetFloat(GLenum name)
{
    GLfloat value = 0;
    glGetFloatv(name, &value);
    return value;
}

void SetGLColorRGB(const TVector3Single& color)
{
    glColor3fv(color.Data);
    CurrentGLColor = {color[0], color[1], color[2], 1};
}

void SetGLColorRGBA(const TVector4Single& color)
{
    glColor4fv(color.Data);
    CurrentGLColor = color;
}

void GLClipPlane(GLenum plane, const TVector4Double& equation)
{
    glClipPlane(plane, equation.Data);
}
void GLNormalv(const TVector3Single& normal)
{
    glNormal3fv(normal.Data);
}
void GLMaterialv(GLenum face, GLenum name, const TVector4Single& value)
{
    glMaterialfv(face, name, value.Data);
}
void GLVertexv(const TVector2Integer& v)
{
    glVertex2iv(v.Data);
}
void GLVertexv(const TVector3Single& v)
{
    glVertex3fv(v.Data);
}
void GLVertexv(const TVector4Single& v)
{
    glVertex4fv(v.Data);
}
void GLTexGenv(GLenum coord, GLenum name, const TVector4Single& value)
{
    glTexGenfv(coord, name, value.Data);
}
void GLLightv(GLenum light, GLenum name, const TVector4Single& value)
{
    glLightfv(light, name, value.Data);
}
void GLLightv(GLenum light, GLenum name, const TVector3Single& value)
{
    glLightfv(light, name, value.Data);
}
void GLFogv(GLenum name, const TVector4Single& value)
{
    glFogfv(name, value.Data);
}
void GLTexEnvv(GLenum target, GLenum name, const TVector4Single& value)
{
    glTexEnvfv(target, name, value.Data);
}
void GLMultMatrix(const TMatrix4Single& m)
{
    glMultMatrixf(&m[0][0]);
}
void GLLoadMatrix(const TMatrix4Single& m)
{
    glLoadMatrixf(&m[0][0]);
}

void SetViewportRect(const TRectangle& rect)
{
    glViewport(rect.Left, rect.Bottom, static_cast<GLsizei>(rect.Width), static_cast<GLsizei>(rect.Height));
}

void SetGLCapability(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

void SetWriteMasks(bool write)
{
    GLboolean b = write ? GL_TRUE : GL_FALSE;
    glDepthMask(b);
    glColorMask(b, b, b, b);
}

void SetRasterPos2D(std::int32_t x, std::int32_t y)
{
    g_rasterPos2D = {x, y};
}
void SetRasterPos2D(const TVector2Integer& position)
{
    g_rasterPos2D = position;
}
TVector2Integer RasterPos2D()
{
    return g_rasterPos2D;
}

const TMatrix4Single& CurrentProjectionMatrix()
{
    return g_projectionMatrix;
}

void SetProjectionMatrix(const TMatrix4Single& matrix)
{
    glMatrixMode(GL_PROJECTION);
    g_projectionMatrix = matrix;
    GLLoadMatrix(matrix);
    glMatrixMode(GL_MODELVIEW);
}

TMatrix4Single SetPerspectiveProjection(float fieldOfViewYDeg, float aspect, float zNear, float zFar)
{
    TMatrix4Single m = PerspectiveProjMatrixDeg(fieldOfViewYDeg, aspect, zNear, zFar);
    SetProjectionMatrix(m);
    return m;
}

TMatrix4Single SetOrthoProjection(float left, float right, float bottom, float top, float zNear, float zFar)
{
    TMatrix4Single m = OrthoProjMatrix(left, right, bottom, top, zNear, zFar);
    SetProjectionMatrix(m);
    return m;
}

TDepthRangeMode CurrentDepthRange()
{
    return g_depthRange;
}

void SetCurrentDepthRange(TDepthRangeMode mode)
{
    if (mode == g_depthRange)
        return;
    g_depthRange = mode;
    switch (mode) {
    case TDepthRangeMode::drmFull: glDepthRange(0, 1); break;
    case TDepthRangeMode::drmNear: glDepthRange(0, 0.1); break;
    case TDepthRangeMode::drmFar: glDepthRange(0.1, 1); break;
    }
}

void ClearBuffers(TClearBuffers buffers, const TVector4Single& clearColor)
{
    if (clearColor[0] != g_clearColor[0] || clearColor[1] != g_clearColor[1] || clearColor[2] != g_clearColor[2]
        || clearColor[3] != g_clearColor[3]) {
        g_clearColor = clearColor;
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    }
    GLbitfield mask = 0;
    if (buffers & cbClearColor)
        mask |= GL_COLOR_BUFFER_BIT;
    if (buffers & cbClearDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (buffers & cbClearStencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (mask != 0)
        glClear(mask);
}

void EnableScissor(const TRectangle& rect)
{
    glScissor(rect.Left, rect.Bottom, static_cast<GLsizei>(rect.Width), static_cast<GLsizei>(rect.Height));
    glEnable(GL_SCISSOR_TEST);
    g_scissorOn = true;
}

void DisableScissor()
{
    if (g_scissorOn) {
        glDisable(GL_SCISSOR_TEST);
        g_scissorOn = false;
    }
}

GLuint GenerateDisplayLists(GLsizei count, const std::string& placeName)
{
    GLuint first = glGenLists(count);
    if (first == 0 && count != 0)
        throw EOpenGLNoMoreDisplayLists(
            Format("No more OpenGL display lists available when trying to allocate new %d display lists from "
                   "\"%s\". This may mean that GPU memory is full (low possibility, unless you used some "
                   "ridiculous number of display lists), or that OpenGL context is not initialized yet",
                   {static_cast<int>(count), placeName}));
    return first;
}

void GLFreeTexture(GLuint& texture)
{
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}

void GLFreeBuffer(GLuint& buffer)
{
    if (buffer != 0) {
        if (GLExt.glDeleteBuffers)
            GLExt.glDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

bool GLEnableTexture(TTextureTarget target)
{
    const bool cubeMaps = GLFeatures->CubeMapSupport != TGLSupportLevel::None;
    const bool textures3D = GLFeatures->Texture3DSupport != TGLSupportLevel::None;
    bool result = true;
    switch (target) {
    case ttNone:
        glDisable(GL_TEXTURE_2D);
        if (cubeMaps)
            glDisable(GL_TEXTURE_CUBE_MAP);
        if (textures3D)
            glDisable(GL_TEXTURE_3D);
        break;
    case tt2D:
        glEnable(GL_TEXTURE_2D);
        if (cubeMaps)
            glDisable(GL_TEXTURE_CUBE_MAP);
        if (textures3D)
            glDisable(GL_TEXTURE_3D);
        break;
    case ttCubeMap:
        glDisable(GL_TEXTURE_2D);
        if (cubeMaps)
            glEnable(GL_TEXTURE_CUBE_MAP);
        else
            result = false;
        if (textures3D)
            glDisable(GL_TEXTURE_3D);
        break;
    case tt3D:
        glDisable(GL_TEXTURE_2D);
        if (cubeMaps)
            glDisable(GL_TEXTURE_CUBE_MAP);
        if (textures3D)
            glEnable(GL_TEXTURE_3D);
        else
            result = false;
        break;
    default: throw EInternalError("GLEnableTexture:Target?");
    }
    return result;
}

void PrepareUnpackAlignment(GLint& savedAlignment, const TZidariImage& image)
{
    savedAlignment = GLGetInt(GL_UNPACK_ALIGNMENT);
    if (savedAlignment == 0)
        throw Exception("OpenGL context is probably not initialized yet: glGetInteger(GL_UNPACK_ALIGNMENT) returned 0");
    if (RowBytes(image) % savedAlignment != 0)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void RestoreUnpackAlignment(GLint savedAlignment, const TZidariImage& image)
{
    if (savedAlignment != 0 && RowBytes(image) % savedAlignment != 0)
        glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

void PreparePackAlignment(GLint& savedAlignment, const TZidariImage& image)
{
    savedAlignment = GLGetInt(GL_PACK_ALIGNMENT);
    // Without a context the alignment reads 0: nothing to adjust then.
    if (savedAlignment != 0 && RowBytes(image) % savedAlignment != 0)
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void RestorePackAlignment(GLint savedAlignment, const TZidariImage& image)
{
    if (savedAlignment != 0 && RowBytes(image) % savedAlignment != 0)
        glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
}
