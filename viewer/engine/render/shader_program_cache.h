// Linked programs of generated shaders, shared by the shapes that need
// the same one, each with a use count. A program is shared only when the
// code hash, the finished sources and the uniform source nodes are all
// equal: two feature sets whose hashes collide each link their own.
#pragma once

#include "viewer/engine/render/shader_generation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TShaderProgramCache {
public:
    // The renderer's program class; plain TX3DShaderProgram when not given.
    using TProgramFactory = std::function<std::unique_ptr<TX3DShaderProgram>()>;

    // One linked program (or the memory of a failed link) and its users.
    struct TItem {
        TShaderHash Hash;
        TShaderSource Source;
        std::vector<TX3DNode*> UniformSourceNodes;
        // Null when linking failed: the shapes of this code draw without a program.
        std::unique_ptr<TX3DShaderProgram> Program;
        std::uint32_t UseCount = 0;
    };

    TShaderProgramCache() = default;
    TShaderProgramCache(const TShaderProgramCache&) = delete;
    TShaderProgramCache& operator=(const TShaderProgramCache&) = delete;

    // Finishes the shader's code and answers an equal entry's program, else
    // links a new one. Compile and link errors propagate; nothing is kept then.
    TX3DShaderProgram* Program_IncReference(TShader& shader, const TProgramFactory& factory = {});
    // Sets the variable to null; the program goes with its last user.
    void Program_DecReference(TX3DShaderProgram*& program);

    // As Program_IncReference, but a GLSL error is a warning naming the shape
    // and is kept as an item without program, so that code is not linked again.
    TItem* Item_IncReference(TShader& shader, const std::string& shapeName, const TProgramFactory& factory = {});
    // Sets the variable to null; the item goes with its last user.
    void Item_DecReference(TItem*& item);

    std::int32_t Count() const { return static_cast<std::int32_t>(m_entries.size()); }

private:
    // The equal item with one more user, else null (the shader's code is finished either way).
    TItem* FindShared(TShader& shader);
    TItem& AddItem(TShader& shader);
    void Release(const TItem* item, const char* notFound);

    std::vector<std::unique_ptr<TItem>> m_entries;
};
