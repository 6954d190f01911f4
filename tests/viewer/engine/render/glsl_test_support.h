// Helpers of the GLSL tests: reading uniform values back and counting the
// GL calls that make programs current.
#pragma once

#include "viewer/engine/render/glsl_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glsl_test {

inline std::vector<float> UniformFloats(const TGLSLProgram& program, const std::string& name, int count)
{
    std::vector<float> values(static_cast<std::size_t>(count), -12345.0f);
    const GLint location = GLExt.glGetUniformLocation(program.ProgramObjectId(), name.c_str());
    EXPECT_NE(location, -1) << name;
    if (location != -1)
        GLExt.glGetUniformfv(program.ProgramObjectId(), location, values.data());
    return values;
}

inline GLint UniformInt(const TGLSLProgram& program, const std::string& name)
{
    GLint value = -12345;
    const GLint location = GLExt.glGetUniformLocation(program.ProgramObjectId(), name.c_str());
    EXPECT_NE(location, -1) << name;
    if (location != -1)
        GLExt.glGetUniformiv(program.ProgramObjectId(), location, &value);
    return value;
}

// Counts glUseProgram calls while it lives.
class TUseProgramCounter {
public:
    TUseProgramCounter()
    {
        Count() = 0;
        Original() = GLExt.glUseProgram;
        GLExt.glUseProgram = [](GLuint program) {
            ++Count();
            Original()(program);
        };
    }
    ~TUseProgramCounter() { GLExt.glUseProgram = Original(); }
    static int& Count()
    {
        static int count = 0;
        return count;
    }

private:
    using TUse = void (*)(GLuint);
    static TUse& Original()
    {
        static TUse original = nullptr;
        return original;
    }
};

}  // namespace glsl_test
