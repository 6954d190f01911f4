// One OpenGL shading-language program: compiles the sources of its stages,
// links them, makes the program current and sets uniforms and vertex
// attribute arrays by name. Whether the running OpenGL offers GLSL through
// the 2.0 calls or the older ARB extension is hidden here; every failure
// is an exception of the EGLSLError family.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/base/vector_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Display texts of TGLSupportLevel, by level.
extern const char* const GLSupportNames[3];

enum class TShaderStage : std::uint8_t { Vertex = 0, Geometry = 1, Fragment = 2 };
inline constexpr int ShaderStageCount = 3;
// "Vertex", "Geometry", "Fragment".
extern const char* const ShaderStageNames[ShaderStageCount];

ZIDARI_EXCEPTION_CLASS(EGLSLError, Exception);
ZIDARI_EXCEPTION_CLASS(EGLSLShaderCompileError, EGLSLError);
ZIDARI_EXCEPTION_CLASS(EGLSLProgramLinkError, EGLSLError);
ZIDARI_EXCEPTION_CLASS(EGLSLRunningInSoftware, EGLSLError);
ZIDARI_EXCEPTION_CLASS(EGLSLAttributeNotFound, EGLSLError);
ZIDARI_EXCEPTION_CLASS(EGLSLUniformInvalid, EGLSLError);
ZIDARI_EXCEPTION_CLASS(EGLSLUniformNotFound, EGLSLUniformInvalid);

enum class TUniformNotFoundAction : std::uint8_t { Warning = 0, Exception = 1, Ignore = 2 };
// NoCheck leaves a GL error pending for the usual GL error checks.
enum class TUniformTypeCheckAction : std::uint8_t { NoCheck = 0, Warning = 1, Exception = 2 };

class TGLSLProgram {
public:
    // EGLSLError "Cannot create GLSL shader program" when no program object
    // can be made (also without GLSL support).
    TGLSLProgram();
    virtual ~TGLSLProgram();
    TGLSLProgram(const TGLSLProgram&) = delete;
    TGLSLProgram& operator=(const TGLSLProgram&) = delete;

    // Standard from OpenGL 2.0, Extension with the four ARB shading-language
    // extensions, else None.
    static TGLSupportLevel DetectSupport();
    // The program in use, null for the fixed-function pipeline.
    static TGLSLProgram* ActiveProgram();
    // No GL call when the program is already current.
    static void MakeCurrent(TGLSLProgram* program);
    static void Disable() { MakeCurrent(nullptr); }
    static void UnbindAttributeArray(std::int32_t location);

    TGLSupportLevel Support() const { return m_support; }
    std::uint32_t ProgramObjectId() const { return m_programId; }
    const std::vector<std::uint32_t>& ShaderObjectIds() const { return m_shaderIds; }
    TUniformNotFoundAction UniformNotFoundAction = TUniformNotFoundAction::Exception;
    TUniformTypeCheckAction UniformTypeCheckAction = TUniformTypeCheckAction::NoCheck;

    // Compiles and attaches one shader object; a failed compilation attaches
    // nothing and keeps the shaders attached before.
    void AttachShader(TShaderStage stage, const std::string& source);
    void AttachShaderList(TShaderStage stage, const std::vector<std::string>& sources);
    void AddVertexStage(const std::string& source) { AttachShader(TShaderStage::Vertex, source); }
    void AddFragmentStage(const std::string& source) { AttachShader(TShaderStage::Fragment, source); }
    void ReleaseShaderObjects();
    void Link(bool requireRunningInHardware);
    bool LinkedForHardware() const;
    std::string LinkLog() const;

    void Enable() { MakeCurrent(this); }

    // Locations are looked up on every call.
    void SetUniform(const std::string& name, bool value, bool forceException = false);
    void SetUniform(const std::string& name, std::int32_t value, bool forceException = false);
    void SetUniform(const std::string& name, float value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector2Single& value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector3Single& value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector4Single& value, bool forceException = false);
    void SetUniform(const std::string& name, const TMatrix3Single& value, bool forceException = false);
    void SetUniform(const std::string& name, const TMatrix4Single& value, bool forceException = false);
    void SetUniform(const std::string& name, const TBooleanList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TLongIntList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TSingleList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector2SingleList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector3SingleList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TVector4SingleList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TMatrix3SingleList& value, bool forceException = false);
    void SetUniform(const std::string& name, const TMatrix4SingleList& value, bool forceException = false);

    // EGLSLAttributeNotFound when the program has no such attribute.
    std::int32_t AttributeLocation(const std::string& name) const;
    // Enables the array at the attribute's location + locationOffset (matrix
    // attributes take consecutive locations); answers that location.
    std::int32_t BindAttributeArray(const std::string& name, std::int32_t locationOffset, std::int32_t size,
                                    GLenum type, bool normalized, std::int32_t stride, const void* pointer);

    // Called by the renderer before drawing with the program.
    virtual bool BeforeDrawUniforms(std::uint32_t& boundTextureUnits);

private:
    template <class TCall> void SetUniformWith(const std::string& name, bool forceException, const TCall& call);
    void UniformNotFound(const std::string& name, bool forceException);

    TGLSupportLevel m_support;
    std::uint32_t m_programId = 0;
    std::vector<std::uint32_t> m_shaderIds;
};
