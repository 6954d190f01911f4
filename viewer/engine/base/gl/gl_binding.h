// The OpenGL entry points beyond version 1.1, loaded by name when a context
// opens (InitGLInformation). Version 1.1 calls are linked directly. A
// pointer is null when the implementation does not offer the function;
// the feature record counts a version or extension as present only when
// its entry points were all found.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// Entry points by the version or extension that brings them:
// X(group, return type, name, parameters).
#define ZIDARI_GL_ENTRY_POINTS(X)                                                                                      \
    X(GL12, void, glTexImage3D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(GL12, void, glTexSubImage3D,                                                                                     \
      (GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum, GLenum, const void*))                    \
    X(GL12, void, glDrawRangeElements, (GLenum, GLuint, GLuint, GLsizei, GLenum, const void*))                         \
    X(GL13, void, glActiveTexture, (GLenum))                                                                           \
    X(GL13, void, glClientActiveTexture, (GLenum))                                                                     \
    X(GL13, void, glCompressedTexImage2D, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*))      \
    X(GL13, void, glMultiTexCoord4f, (GLenum, GLfloat, GLfloat, GLfloat, GLfloat))                                     \
    X(GL14, void, glBlendColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                                  \
    X(GL14, void, glBlendEquation, (GLenum))                                                                           \
    X(GL14, void, glWindowPos2i, (GLint, GLint))                                                                       \
    X(GL14, void, glFogCoordf, (GLfloat))                                                                              \
    X(GL14, void, glFogCoordPointer, (GLenum, GLsizei, const void*))                                                   \
    X(GL15, void, glGenBuffers, (GLsizei, GLuint*))                                                                    \
    X(GL15, void, glDeleteBuffers, (GLsizei, const GLuint*))                                                           \
    X(GL15, void, glBindBuffer, (GLenum, GLuint))                                                                      \
    X(GL15, void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                             \
    X(GL15, void, glBufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                                        \
    X(GL15, void, glGenQueries, (GLsizei, GLuint*))                                                                    \
    X(GL15, void, glDeleteQueries, (GLsizei, const GLuint*))                                                           \
    X(GL15, void, glBeginQuery, (GLenum, GLuint))                                                                      \
    X(GL15, void, glEndQuery, (GLenum))                                                                                \
    X(GL15, void, glGetQueryObjectuiv, (GLuint, GLenum, GLuint*))                                                      \
    X(GL20, GLuint, glCreateShader, (GLenum))                                                                          \
    X(GL20, void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                               \
    X(GL20, void, glCompileShader, (GLuint))                                                                           \
    X(GL20, void, glGetShaderiv, (GLuint, GLenum, GLint*))                                                             \
    X(GL20, void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                            \
    X(GL20, void, glDeleteShader, (GLuint))                                                                            \
    X(GL20, GLuint, glCreateProgram, ())                                                                               \
    X(GL20, void, glAttachShader, (GLuint, GLuint))                                                                    \
    X(GL20, void, glLinkProgram, (GLuint))                                                                             \
    X(GL20, void, glGetProgramiv, (GLuint, GLenum, GLint*))                                                            \
    X(GL20, void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                           \
    X(GL20, void, glUseProgram, (GLuint))                                                                              \
    X(GL20, void, glDeleteProgram, (GLuint))                                                                           \
    X(GL20, GLint, glGetUniformLocation, (GLuint, const GLchar*))                                                      \
    X(GL20, void, glUniform1i, (GLint, GLint))                                                                         \
    X(GL20, void, glUniform4fv, (GLint, GLsizei, const GLfloat*))                                                      \
    X(GL20, void, glUniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                                     \
    X(GL20, void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))                     \
    X(GL20, void, glEnableVertexAttribArray, (GLuint))                                                                 \
    X(GL20, void, glDisableVertexAttribArray, (GLuint))                                                                \
    X(GL20, void, glDrawBuffers, (GLsizei, const GLenum*))                                                             \
    X(GL20, void, glDetachShader, (GLuint, GLuint))                                                                    \
    X(GL20, GLint, glGetAttribLocation, (GLuint, const GLchar*))                                                       \
    X(GL20, void, glUniform1f, (GLint, GLfloat))                                                                       \
    X(GL20, void, glUniform1iv, (GLint, GLsizei, const GLint*))                                                        \
    X(GL20, void, glUniform1fv, (GLint, GLsizei, const GLfloat*))                                                      \
    X(GL20, void, glUniform2fv, (GLint, GLsizei, const GLfloat*))                                                      \
    X(GL20, void, glUniform3fv, (GLint, GLsizei, const GLfloat*))                                                      \
    X(GL20, void, glUniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                                     \
    X(GL20, void, glGetUniformfv, (GLuint, GLint, GLfloat*))                                                           \
    X(GL20, void, glGetUniformiv, (GLuint, GLint, GLint*))                                                             \
    X(GL21, void, glUniformMatrix2x3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                                   \
    X(GL30, const GLubyte*, glGetStringi, (GLenum, GLuint))                                                            \
    X(GL30, void, glGenFramebuffers, (GLsizei, GLuint*))                                                               \
    X(GL30, void, glDeleteFramebuffers, (GLsizei, const GLuint*))                                                      \
    X(GL30, void, glBindFramebuffer, (GLenum, GLuint))                                                                 \
    X(GL30, void, glFramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                                     \
    X(GL30, void, glFramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                                         \
    X(GL30, GLenum, glCheckFramebufferStatus, (GLenum))                                                                \
    X(GL30, void, glGenRenderbuffers, (GLsizei, GLuint*))                                                              \
    X(GL30, void, glDeleteRenderbuffers, (GLsizei, const GLuint*))                                                     \
    X(GL30, void, glBindRenderbuffer, (GLenum, GLuint))                                                                \
    X(GL30, void, glRenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                                           \
    X(GL30, void, glRenderbufferStorageMultisample, (GLenum, GLsizei, GLenum, GLsizei, GLsizei))                       \
    X(GL30, void, glGenerateMipmap, (GLenum))                                                                          \
    X(GL31, void, glDrawArraysInstanced, (GLenum, GLint, GLsizei, GLsizei))                                            \
    X(GL31, void, glTexBuffer, (GLenum, GLenum, GLuint))                                                               \
    X(GL32, void, glTexImage2DMultisample, (GLenum, GLsizei, GLenum, GLsizei, GLsizei, GLboolean))                     \
    X(GL32, void, glFramebufferTexture, (GLenum, GLenum, GLuint, GLint))                                               \
    X(GL33, void, glVertexAttribDivisor, (GLuint, GLuint))                                                             \
    X(GL33, void, glGenSamplers, (GLsizei, GLuint*))                                                                   \
    X(GL40, void, glBlendEquationi, (GLuint, GLenum))                                                                  \
    X(GL40, void, glPatchParameteri, (GLenum, GLint))                                                                  \
    X(EXTFramebuffer, void, glGenFramebuffersEXT, (GLsizei, GLuint*))                                                  \
    X(EXTFramebuffer, void, glDeleteFramebuffersEXT, (GLsizei, const GLuint*))                                         \
    X(EXTFramebuffer, void, glBindFramebufferEXT, (GLenum, GLuint))                                                    \
    X(EXTFramebuffer, void, glFramebufferTexture2DEXT, (GLenum, GLenum, GLenum, GLuint, GLint))                        \
    X(EXTFramebuffer, void, glFramebufferRenderbufferEXT, (GLenum, GLenum, GLenum, GLuint))                            \
    X(EXTFramebuffer, GLenum, glCheckFramebufferStatusEXT, (GLenum))                                                   \
    X(EXTFramebuffer, void, glGenRenderbuffersEXT, (GLsizei, GLuint*))                                                 \
    X(EXTFramebuffer, void, glDeleteRenderbuffersEXT, (GLsizei, const GLuint*))                                        \
    X(EXTFramebuffer, void, glBindRenderbufferEXT, (GLenum, GLuint))                                                   \
    X(EXTFramebuffer, void, glRenderbufferStorageEXT, (GLenum, GLenum, GLsizei, GLsizei))                              \
    X(EXTFramebuffer, void, glGenerateMipmapEXT, (GLenum))                                                             \
    X(ARBOcclusionQuery, void, glGetQueryivARB, (GLenum, GLenum, GLint*))                                              \
    X(ARBOcclusionQuery, void, glGenQueriesARB, (GLsizei, GLuint*))                                                    \
    X(ARBOcclusionQuery, void, glBeginQueryARB, (GLenum, GLuint))                                                      \
    X(ARBOcclusionQuery, void, glEndQueryARB, (GLenum))                                                                \
    X(ARBTextureCompression, void, glCompressedTexImage2DARB,                                                          \
      (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*))                                          \
    X(EXTTexture3D, void, glTexImage3DEXT,                                                                             \
      (GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))                          \
    X(ARBWindowPos, void, glWindowPos2iARB, (GLint, GLint))                                                            \
    X(MESAWindowPos, void, glWindowPos2iMESA, (GLint, GLint))                                                          \
    X(EXTFogCoord, void, glFogCoordfEXT, (GLfloat))                                                                    \
    X(GL20Stencil, void, glStencilOpSeparate, (GLenum, GLenum, GLenum, GLenum))                                        \
    X(ATISeparateStencil, void, glStencilOpSeparateATI, (GLenum, GLenum, GLenum, GLenum))                              \
    X(ARBShaderObjects, GLhandleARB, glCreateProgramObjectARB, ())                                                     \
    X(ARBShaderObjects, GLhandleARB, glCreateShaderObjectARB, (GLenum))                                                \
    X(ARBShaderObjects, void, glDeleteObjectARB, (GLhandleARB))                                                        \
    X(ARBShaderObjects, void, glShaderSourceARB, (GLhandleARB, GLsizei, const GLcharARB**, const GLint*))              \
    X(ARBShaderObjects, void, glCompileShaderARB, (GLhandleARB))                                                       \
    X(ARBShaderObjects, void, glGetObjectParameterivARB, (GLhandleARB, GLenum, GLint*))                                \
    X(ARBShaderObjects, void, glGetInfoLogARB, (GLhandleARB, GLsizei, GLsizei*, GLcharARB*))                           \
    X(ARBShaderObjects, void, glAttachObjectARB, (GLhandleARB, GLhandleARB))                                           \
    X(ARBShaderObjects, void, glDetachObjectARB, (GLhandleARB, GLhandleARB))                                           \
    X(ARBShaderObjects, void, glLinkProgramARB, (GLhandleARB))                                                         \
    X(ARBShaderObjects, void, glUseProgramObjectARB, (GLhandleARB))                                                    \
    X(ARBShaderObjects, GLint, glGetUniformLocationARB, (GLhandleARB, const GLcharARB*))                               \
    X(ARBShaderObjects, void, glUniform1iARB, (GLint, GLint))                                                          \
    X(ARBShaderObjects, void, glUniform1fARB, (GLint, GLfloat))                                                        \
    X(ARBShaderObjects, void, glUniform1ivARB, (GLint, GLsizei, const GLint*))                                         \
    X(ARBShaderObjects, void, glUniform1fvARB, (GLint, GLsizei, const GLfloat*))                                       \
    X(ARBShaderObjects, void, glUniform2fvARB, (GLint, GLsizei, const GLfloat*))                                       \
    X(ARBShaderObjects, void, glUniform3fvARB, (GLint, GLsizei, const GLfloat*))                                       \
    X(ARBShaderObjects, void, glUniform4fvARB, (GLint, GLsizei, const GLfloat*))                                       \
    X(ARBShaderObjects, void, glUniformMatrix3fvARB, (GLint, GLsizei, GLboolean, const GLfloat*))                      \
    X(ARBShaderObjects, void, glUniformMatrix4fvARB, (GLint, GLsizei, GLboolean, const GLfloat*))                      \
    X(ARBVertexShader, GLint, glGetAttribLocationARB, (GLhandleARB, const GLcharARB*))                                 \
    X(ARBVertexShader, void, glEnableVertexAttribArrayARB, (GLuint))                                                   \
    X(ARBVertexShader, void, glDisableVertexAttribArrayARB, (GLuint))                                                  \
    X(ARBVertexShader, void, glVertexAttribPointerARB, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))

// The groups of the table, each with a flag telling whether all its entry points were found.
enum class TGLEntryGroup {
    GL12,
    GL13,
    GL14,
    GL15,
    GL20,
    GL21,
    GL30,
    GL31,
    GL32,
    GL33,
    GL40,
    EXTFramebuffer,
    ARBOcclusionQuery,
    ARBTextureCompression,
    EXTTexture3D,
    ARBWindowPos,
    MESAWindowPos,
    EXTFogCoord,
    // Separate stencil operations for front and back faces, apart from GL20
    // so that a driver without them still counts as 2.0 for shaders.
    GL20Stencil,
    ATISeparateStencil,
    // The shading language before OpenGL 2.0.
    ARBShaderObjects,
    ARBVertexShader,
    Count
};

struct TGLEntryPoints {
#define ZIDARI_GL_DECLARE(group, ret, name, params) ret(*name) params = nullptr;
    ZIDARI_GL_ENTRY_POINTS(ZIDARI_GL_DECLARE)
#undef ZIDARI_GL_DECLARE
    bool Loaded[static_cast<int>(TGLEntryGroup::Count)] = {};

    bool GroupLoaded(TGLEntryGroup group) const
    {
        return Loaded[static_cast<int>(group)];
    }
};

// The entry points of the current context; filled by LoadGLEntryPoints.
extern TGLEntryPoints GLExt;

// Finds a function of the current OpenGL implementation by name (null when absent).
using TGLProcAddressLoader = void* (*)(const char* name);
// The default asks EGL (which, through the vendor-neutral dispatch, serves
// GLX contexts too); a window toolkit may install its own. Null restores the default.
void SetGLProcAddressLoader(TGLProcAddressLoader loader);

// Fills GLExt from the current context.
void LoadGLEntryPoints();
// Clears GLExt.
void ClearGLEntryPoints();
