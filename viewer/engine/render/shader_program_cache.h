// Linked programs of generated shaders, shared by the shapes that need
// the same one, each with a use count. A program is shared only when the
// code hash, the finished sources and the uniform source nodes are all
// equal: two feature sets whose hashes collide each link their own.
#pragma once

#include "viewer/engine/render/shader_generation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TShaderProgramCache {
public:
    // The renderer's program class; plain TX3DShaderProgram when not given.
    using TProgramFactory = std::function<std::unique_ptr<TX3DShaderProgram>()>;

    TShaderProgramCache() = default;
    TShaderProgramCache(const TShaderProgramCache&) = delete;
    TShaderProgramCache& operator=(const TShaderProgramCache&) = delete;

    // Finishes the shader's code and answers an equal entry's program, else
    // links a new one. Compile and link errors propagate; nothing is kept then.
    TX3DShaderProgram* Program_IncReference(TShader& shader, const TProgramFactory& factory = {});
    // Sets the variable to null; the program goes with its last user.
    void Program_DecReference(TX3DShaderProgram*& program);
    std::int32_t Count() const { return static_cast<std::int32_t>(m_entries.size()); }

private:
    struct TEntry {
        TShaderHash Hash;
        TShaderSource Source;
        std::vector<TX3DNode*> UniformSourceNodes;
        std::unique_ptr<TX3DShaderProgram> Program;
        std::uint32_t UseCount = 0;
    };
    std::vector<std::unique_ptr<TEntry>> m_entries;
};
