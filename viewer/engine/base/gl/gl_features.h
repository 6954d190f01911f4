// What the current OpenGL implementation can do, read once when a context
// opens into the process-wide records GLVersion, GLUVersion and GLFeatures;
// OpenGL error reporting; and small state helpers that remember a copy of
// some OpenGL state (colour, projection, depth range, clear colour,
// scissor) so that callers can save and restore it.
#pragma once

#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/gl/gl_version.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/base/vector_types.h"

#include <cstdint>
#include <string>

enum class TGLSupportLevel : std::uint8_t { None = 0, Extension = 1, Standard = 2 };

// The capabilities of one implementation. Default-constructed it claims
// nothing; Detect fills it from the current context. Tests build records
// by hand to exercise decisions for hardware they do not have.
struct TGLFeatures {
    bool HasGL12 = false, HasGL13 = false, HasGL14 = false, HasGL15 = false, HasGL20 = false, HasGL21 = false,
         HasGL30 = false, HasGL31 = false, HasGL32 = false, HasGL33 = false, HasGL40 = false;
    bool HasARBShadow = false;
    bool HasAnisotropicFiltering = false;
    bool HasNVMultisampleFilterHint = false;
    bool HasOcclusionQuery = false;
    bool HasFogCoord = false;
    bool HasARBWindowPos = false;
    bool HasMESAWindowPos = false;
    GLenum ClampToEdgeMode = GL_CLAMP;
    std::int32_t MaxTextureEdge = 0;
    std::int32_t MaxLights = 0;
    std::int32_t MaxCubeMapEdge = 0;
    std::int32_t Max3DTextureEdge = 0;
    float MaxAnisotropy = 0;
    std::int32_t OcclusionQueryBits = 0;
    std::int32_t MaxRenderbufferEdge = 0;
    std::int32_t MaxUserClipPlanes = 0;
    bool HasMultisample = false;
    std::int32_t TextureUnitCount = 1;
    bool MultiTextureEnabled = false;
    TGLSupportLevel Texture3DSupport = TGLSupportLevel::None;
    TGLSupportLevel FramebufferSupport = TGLSupportLevel::None;
    bool FramebufferMultisampling = false;
    std::int32_t CurrentSampleCount = 1;
    bool HasPackedDepthStencil = false;
    bool StencilShadowsPossible = false;
    bool HasNonPowerOfTwoTextures = false;
    TGLSupportLevel CubeMapSupport = TGLSupportLevel::None;
    bool HasS3TC = false;
    bool UseVertexBuffers = false;
    bool HasBlendConstant = false;
    bool HasFloatTextures = false;
    bool HasDepthTextures = false;

    // Reads the current context; GLExt must be loaded and the version record given.
    static TGLFeatures Detect(const TGLVersion& version);
};

// The records of the current context: null before the first context opens
// and after the last one closes. Code that runs without a context must not read them.
extern TGLVersion* GLVersion;
extern TGenericGLVersion* GLUVersion;
extern TGLFeatures* GLFeatures;

// Called when a context has opened: loads the entry points and rebuilds the three records.
void InitGLInformation();
// Frees the records and the shared rectangle buffer; registered in the
// context-close list at program start.
void ReleaseGLInformation();
// Puts ReleaseGLInformation into the context-close list, once. A unit that
// registers its own release of OpenGL names calls this first, so that its
// release runs while the records and entry points still exist.
void RegisterReleaseGLInformation();

// Whether the extension is in the current context's extension list.
bool GLExtensionListed(const std::string& name);

// ---------------------------------------------------------------------------
// Errors

// The comment and CR LF (when the comment is not empty), then "OpenGL error (%d): %s".
std::string DescribeGLError(std::uint32_t code, const std::string& comment = std::string());
// "OpenGL error (%d): %s" alone.
std::string GLErrorText(std::uint32_t code);

class EOpenGLError : public Exception {
public:
    EOpenGLError(std::uint32_t code, const std::string& comment);
    std::uint32_t ErrorCode() const { return m_errorCode; }
    const char* ClassName() const override { return "EOpenGLError"; }

private:
    std::uint32_t m_errorCode;
};

ZIDARI_EXCEPTION_CLASS(EOpenGLNoMoreDisplayLists, Exception);

// One glGetError; a non-zero code raises EOpenGLError. Older errors are not drained.
void RaiseIfGLError(const std::string& comment = std::string());
// The GLU error callback of quadrics and tessellators.
void RaiseGLUError(GLenum code);

// ---------------------------------------------------------------------------
// Queries and state helpers

// Zeroed before the query, so a query the driver ignores answers 0.
std::int32_t GLGetInt(GLenum name);
float GLGetFloat(GLenum name);

// The colour last set through these two.
extern TVector4Single CurrentGLColor;
void SetGLColorRGB(const TVector3Single& color);
void SetGLColorRGBA(const TVector4Single& color);

void GLClipPlane(GLenum plane, const TVector4Double& equation);
void GLNormalv(const TVector3Single& normal);
void GLMaterialv(GLenum face, GLenum name, const TVector4Single& value);
void GLVertexv(const TVector2Integer& v);
void GLVertexv(const TVector3Single& v);
void GLVertexv(const TVector4Single& v);
void GLTexGenv(GLenum coord, GLenum name, const TVector4Single& value);
void GLLightv(GLenum light, GLenum name, const TVector4Single& value);
void GLLightv(GLenum light, GLenum name, const TVector3Single& value);
void GLFogv(GLenum name, const TVector4Single& value);
void GLTexEnvv(GLenum target, GLenum name, const TVector4Single& value);
void GLMultMatrix(const TMatrix4Single& m);
void GLLoadMatrix(const TMatrix4Single& m);

void SetViewportRect(const TRectangle& rect);
void SetGLCapability(GLenum capability, bool enabled);
// Depth and colour writes together.
void SetWriteMasks(bool write);

// The 2D drawing position of the user-interface pass.
void SetRasterPos2D(std::int32_t x, std::int32_t y);
void SetRasterPos2D(const TVector2Integer& position);
TVector2Integer RasterPos2D();

const TMatrix4Single& CurrentProjectionMatrix();
// Loads the matrix into the projection stack and remembers it; leaves modelview current.
void SetProjectionMatrix(const TMatrix4Single& matrix);
TMatrix4Single SetPerspectiveProjection(float fieldOfViewYDeg, float aspect, float zNear, float zFar);
TMatrix4Single SetOrthoProjection(float left, float right, float bottom, float top, float zNear, float zFar);

enum class TDepthRangeMode : std::uint8_t { drmFull, drmNear, drmFar };
TDepthRangeMode CurrentDepthRange();
// Calls glDepthRange only when the mode changes.
void SetCurrentDepthRange(TDepthRangeMode mode);

enum TClearBuffer : std::uint8_t { cbClearColor = 1, cbClearDepth = 2, cbClearStencil = 4 };
// A set of TClearBuffer bits.
using TClearBuffers = std::uint8_t;
// glClearColor only when the colour differs from the cached one; glClear
// only for a non-empty set.
void ClearBuffers(TClearBuffers buffers, const TVector4Single& clearColor);

void EnableScissor(const TRectangle& rect);
void DisableScissor();

// glGenLists; EOpenGLNoMoreDisplayLists when none can be had.
GLuint GenerateDisplayLists(GLsizei count, const std::string& placeName);

// Delete the name when it is not 0, then set it to 0.
void GLFreeTexture(GLuint& texture);
void GLFreeBuffer(GLuint& buffer);

enum TTextureTarget : std::uint8_t { ttNone = 0, tt2D = 1, ttCubeMap = 2, tt3D = 3 };
// Enables exactly the target among the fixed-function texture targets the
// implementation has; false when the target is not supported.
bool GLEnableTexture(TTextureTarget target);

// Around pixel transfers of the image: alignment 1 while a row of the image
// is not a multiple of the current alignment. The unpack form throws when
// no context is current (the alignment reads 0).
void PrepareUnpackAlignment(GLint& savedAlignment, const TZidariImage& image);
void RestoreUnpackAlignment(GLint savedAlignment, const TZidariImage& image);
void PreparePackAlignment(GLint& savedAlignment, const TZidariImage& image);
void RestorePackAlignment(GLint savedAlignment, const TZidariImage& image);

// The shared buffer of simple rectangle drawing; freed with the records.
extern GLuint GLRectangleBuffer;
