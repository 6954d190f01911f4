#include "viewer/engine/render/glsl_program.h"

#include "viewer/engine/base/logging.h"

const char* const GLSupportNames[3] = {"None", "Extension", "Standard"};
const char* const ShaderStageNames[ShaderStageCount] = {"Vertex", "Geometry", "Fragment"};

namespace {

TGLSLProgram* g_activeProgram = nullptr;

// Every NUL of the log becomes CR LF, so a log ends with a line break.
std::string LogText(std::string log)
{
    std::string text;
    for (char c : log) {
        if (c == '\0')
            text += "\r\n";
        else
            text += c;
    }
    return text;
}

std::string ShaderInfoLog(TGLSupportLevel support, std::uint32_t shader)
{
    GLint length = 0;
    if (support == TGLSupportLevel::Standard)
        GLExt.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    else
        GLExt.glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0)
        return std::string();
    std::string log(static_cast<std::size_t>(length), '\0');
    if (support == TGLSupportLevel::Standard)
        GLExt.glGetShaderInfoLog(shader, length, nullptr, log.data());
    else
        GLExt.glGetInfoLogARB(shader, length, nullptr, log.data());
    return LogText(std::move(log));
}

}  // namespace

TGLSupportLevel TGLSLProgram::DetectSupport()
{
    if (!GLFeatures)
        return TGLSupportLevel::None;
    if (GLFeatures->HasGL20)
        return TGLSupportLevel::Standard;
    if (GLExt.GroupLoaded(TGLEntryGroup::ARBShaderObjects) && GLExt.GroupLoaded(TGLEntryGroup::ARBVertexShader)
        && GLExtensionListed("GL_ARB_shader_objects") && GLExtensionListed("GL_ARB_vertex_shader")
        && GLExtensionListed("GL_ARB_fragment_shader") && GLExtensionListed("GL_ARB_shading_language_100"))
        return TGLSupportLevel::Extension;
    return TGLSupportLevel::None;
}

TGLSLProgram* TGLSLProgram::ActiveProgram()
{
    return g_activeProgram;
}

void TGLSLProgram::MakeCurrent(TGLSLProgram* program)
{
    if (program == g_activeProgram)
        return;
    g_activeProgram = program;
    switch (DetectSupport()) {
    case TGLSupportLevel::Standard: GLExt.glUseProgram(program ? program->m_programId : 0); break;
    case TGLSupportLevel::Extension: GLExt.glUseProgramObjectARB(program ? program->m_programId : 0); break;
    case TGLSupportLevel::None: break;
    }
}

void TGLSLProgram::UnbindAttributeArray(std::int32_t location)
{
    switch (DetectSupport()) {
    case TGLSupportLevel::Standard: GLExt.glDisableVertexAttribArray(static_cast<GLuint>(location)); break;
    case TGLSupportLevel::Extension: GLExt.glDisableVertexAttribArrayARB(static_cast<GLuint>(location)); break;
    case TGLSupportLevel::None: break;
    }
}

TGLSLProgram::TGLSLProgram() : m_support(DetectSupport())
{
    if (m_support == TGLSupportLevel::Standard)
        m_programId = GLExt.glCreateProgram();
    else if (m_support == TGLSupportLevel::Extension)
        m_programId = GLExt.glCreateProgramObjectARB();
    if (m_programId == 0)
        throw EGLSLError("Cannot create GLSL shader program");
}

TGLSLProgram::~TGLSLProgram()
{
    // A destroyed program must not stay the cached current one.
    if (g_activeProgram == this)
        Disable();
    ReleaseShaderObjects();
    if (m_support == TGLSupportLevel::Standard)
        GLExt.glDeleteProgram(m_programId);
    else if (m_support == TGLSupportLevel::Extension)
        GLExt.glDeleteObjectARB(m_programId);
}

void TGLSLProgram::AttachShader(TShaderStage stage, const std::string& source)
{
    GLenum glStage = 0;
    switch (stage) {
    case TShaderStage::Vertex: glStage = GL_VERTEX_SHADER; break;
    case TShaderStage::Fragment: glStage = GL_FRAGMENT_SHADER; break;
    case TShaderStage::Geometry:
        if (m_support == TGLSupportLevel::None)
            return;
        if (m_support != TGLSupportLevel::Standard || !GLVersion || !GLVersion->VersionNotBelow(3, 2)
            || !GLExt.GroupLoaded(TGLEntryGroup::GL32))
            throw EGLSLShaderCompileError("Geometry shaders not supported by your OpenGL version");
        glStage = GL_GEOMETRY_SHADER;
        break;
    default: throw EInternalError("TGLSLProgram.AttachShader ShaderType?");
    }
    if (m_support == TGLSupportLevel::None)
        return;

    // No signal handler around the compile call: a fault inside the driver
    // cannot be recovered from soundly, so it ends the program.
    const std::string stageName = ShaderStageNames[static_cast<int>(stage)];
    const GLchar* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    GLint status = 0;
    std::uint32_t shader;
    if (m_support == TGLSupportLevel::Standard) {
        shader = GLExt.glCreateShader(glStage);
        GLExt.glShaderSource(shader, 1, &text, &length);
        GLExt.glCompileShader(shader);
        GLExt.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    } else {
        shader = GLExt.glCreateShaderObjectARB(glStage);
        GLExt.glShaderSourceARB(shader, 1, &text, &length);
        GLExt.glCompileShaderARB(shader);
        GLExt.glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    }
    if (status != 1)
        throw EGLSLShaderCompileError(stageName + " shader not compiled:\r\n" + ShaderInfoLog(m_support, shader));
    if (m_support == TGLSupportLevel::Standard)
        GLExt.glAttachShader(m_programId, shader);
    else
        GLExt.glAttachObjectARB(m_programId, shader);
    m_shaderIds.push_back(shader);
}

void TGLSLProgram::AttachShaderList(TShaderStage stage, const std::vector<std::string>& sources)
{
    for (const std::string& source : sources)
        AttachShader(stage, source);
}

void TGLSLProgram::ReleaseShaderObjects()
{
    for (std::uint32_t shader : m_shaderIds) {
        if (m_support == TGLSupportLevel::Standard) {
            GLExt.glDetachShader(m_programId, shader);
            GLExt.glDeleteShader(shader);
        } else if (m_support == TGLSupportLevel::Extension) {
            GLExt.glDetachObjectARB(m_programId, shader);
            GLExt.glDeleteObjectARB(shader);
        }
    }
    m_shaderIds.clear();
}

void TGLSLProgram::Link(bool requireRunningInHardware)
{
    if (m_support != TGLSupportLevel::None) {
        GLint status = 0;
        if (m_support == TGLSupportLevel::Standard) {
            GLExt.glLinkProgram(m_programId);
            GLExt.glGetProgramiv(m_programId, GL_LINK_STATUS, &status);
        } else {
            GLExt.glLinkProgramARB(m_programId);
            GLExt.glGetObjectParameterivARB(m_programId, GL_OBJECT_LINK_STATUS_ARB, &status);
        }
        if (status != 1)
            throw EGLSLProgramLinkError("GLSL program not linked\r\n" + LinkLog());
    }
    if (requireRunningInHardware && !LinkedForHardware())
        throw EGLSLRunningInSoftware(
            "GLSL shader linked but rejected, as it seems it will run in software.Program info log is \"" + LinkLog()
            + "\"");
}

bool TGLSLProgram::LinkedForHardware() const
{
    return LinkLog().find("shader will run in software due to the") == std::string::npos;
}

std::string TGLSLProgram::LinkLog() const
{
    if (m_support == TGLSupportLevel::Extension)
        return ShaderInfoLog(m_support, m_programId);
    if (m_support != TGLSupportLevel::Standard)
        return std::string();
    GLint length = 0;
    GLExt.glGetProgramiv(m_programId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return std::string();
    std::string log(static_cast<std::size_t>(length), '\0');
    GLExt.glGetProgramInfoLog(m_programId, length, nullptr, log.data());
    return LogText(std::move(log));
}

void TGLSLProgram::UniformNotFound(const std::string& name, bool forceException)
{
    const std::string message = "Uniform variable \"" + name + "\" not found (or not used) in the shader source code";
    if (forceException)
        throw EGLSLUniformNotFound(message);
    switch (UniformNotFoundAction) {
    case TUniformNotFoundAction::Warning: OnWarning(0, "GLSL", message); break;
    case TUniformNotFoundAction::Exception: throw EGLSLUniformNotFound(message);
    case TUniformNotFoundAction::Ignore: break;
    default: throw EInternalError("UniformNotFoundAction? in TGLSLProgram.UniformNotFound");
    }
}

template <class TCall>
void TGLSLProgram::SetUniformWith(const std::string& name, bool forceException, const TCall& call)
{
    if (m_support == TGLSupportLevel::None)
        return;
    const bool standard = m_support == TGLSupportLevel::Standard;
    const GLint location = standard ? GLExt.glGetUniformLocation(m_programId, name.c_str())
                                    : GLExt.glGetUniformLocationARB(m_programId, name.c_str());
    if (location == -1) {
        UniformNotFound(name, forceException);
        return;
    }
    const bool check = forceException || UniformTypeCheckAction != TUniformTypeCheckAction::NoCheck;
    if (check)
        RaiseIfGLError("Cleaning GL errors before setting GLSL uniform:");
    call(standard, location);
    if (!check)
        return;
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const std::string message = "Error when setting GLSL uniform variable \"" + name
        + "\". Probably the type in the shader source code does not match with the type declared in VRML/X3D. "
        + GLErrorText(error);
    if (forceException || UniformTypeCheckAction == TUniformTypeCheckAction::Exception)
        throw EGLSLUniformNotFound(message);
    OnWarning(0, "GLSL", message);
}

namespace {

// One GL call by path: the 2.0 entry point or its ARB twin.
#define ZIDARI_UNIFORM_CALL(name, ...)                                                                                 \
    [&](bool standard, GLint location) { (standard ? GLExt.name : GLExt.name##ARB)(location, __VA_ARGS__); }

}  // namespace

void TGLSLProgram::SetUniform(const std::string& name, bool value, bool forceException)
{
    SetUniform(name, static_cast<std::int32_t>(value ? 1 : 0), forceException);
}
void TGLSLProgram::SetUniform(const std::string& name, std::int32_t value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform1i, value));
}
void TGLSLProgram::SetUniform(const std::string& name, float value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform1f, value));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector2Single& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform2fv, 1, value.Data));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector3Single& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform3fv, 1, value.Data));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector4Single& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform4fv, 1, value.Data));
}
void TGLSLProgram::SetUniform(const std::string& name, const TMatrix3Single& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniformMatrix3fv, 1, GL_FALSE, value.Data[0].Data));
}
void TGLSLProgram::SetUniform(const std::string& name, const TMatrix4Single& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniformMatrix4fv, 1, GL_FALSE, value.Data[0].Data));
}
void TGLSLProgram::SetUniform(const std::string& name, const TBooleanList& value, bool forceException)
{
    TLongIntList ints;
    ints.SetCount(value.Count());
    for (std::int32_t i = 0; i < value.Count(); ++i)
        ints[i] = value.L()[i] ? 1 : 0;
    SetUniform(name, ints, forceException);
}
void TGLSLProgram::SetUniform(const std::string& name, const TLongIntList& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform1iv, value.Count(), value.L()));
}
void TGLSLProgram::SetUniform(const std::string& name, const TSingleList& value, bool forceException)
{
    SetUniformWith(name, forceException, ZIDARI_UNIFORM_CALL(glUniform1fv, value.Count(), value.L()));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector2SingleList& value, bool forceException)
{
    SetUniformWith(name, forceException,
                   ZIDARI_UNIFORM_CALL(glUniform2fv, value.Count(), reinterpret_cast<const GLfloat*>(value.L())));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector3SingleList& value, bool forceException)
{
    SetUniformWith(name, forceException,
                   ZIDARI_UNIFORM_CALL(glUniform3fv, value.Count(), reinterpret_cast<const GLfloat*>(value.L())));
}
void TGLSLProgram::SetUniform(const std::string& name, const TVector4SingleList& value, bool forceException)
{
    SetUniformWith(name, forceException,
                   ZIDARI_UNIFORM_CALL(glUniform4fv, value.Count(), reinterpret_cast<const GLfloat*>(value.L())));
}
void TGLSLProgram::SetUniform(const std::string& name, const TMatrix3SingleList& value, bool forceException)
{
    SetUniformWith(
        name, forceException,
        ZIDARI_UNIFORM_CALL(glUniformMatrix3fv, value.Count(), GL_FALSE, reinterpret_cast<const GLfloat*>(value.L())));
}
void TGLSLProgram::SetUniform(const std::string& name, const TMatrix4SingleList& value, bool forceException)
{
    SetUniformWith(
        name, forceException,
        ZIDARI_UNIFORM_CALL(glUniformMatrix4fv, value.Count(), GL_FALSE, reinterpret_cast<const GLfloat*>(value.L())));
}

#undef ZIDARI_UNIFORM_CALL

std::int32_t TGLSLProgram::AttributeLocation(const std::string& name) const
{
    const GLint location = m_support == TGLSupportLevel::Standard
        ? GLExt.glGetAttribLocation(m_programId, name.c_str())
        : GLExt.glGetAttribLocationARB(m_programId, name.c_str());
    if (location == -1)
        throw EGLSLAttributeNotFound("Attribute variable \"" + name + "\" not found");
    return location;
}

std::int32_t TGLSLProgram::BindAttributeArray(const std::string& name, std::int32_t locationOffset, std::int32_t size,
                                              GLenum type, bool normalized, std::int32_t stride, const void* pointer)
{
    if (m_support == TGLSupportLevel::None)
        return 0;
    const auto location = static_cast<GLuint>(AttributeLocation(name) + locationOffset);
    if (m_support == TGLSupportLevel::Standard) {
        GLExt.glEnableVertexAttribArray(location);
        GLExt.glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    } else {
        GLExt.glEnableVertexAttribArrayARB(location);
        GLExt.glVertexAttribPointerARB(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    }
    return static_cast<std::int32_t>(location);
}

bool TGLSLProgram::BeforeDrawUniforms(std::uint32_t& /*boundTextureUnits*/)
{
    return true;
}
