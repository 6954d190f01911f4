#include "viewer/engine/render/shader_program_cache.h"

#include <algorithm>

TX3DShaderProgram* TShaderProgramCache::Program_IncReference(TShader& shader, const TProgramFactory& factory)
{
    const TShaderHash hash = shader.FinalHash();
    shader.GenerateCode();
    for (auto& entry : m_entries)
        if (entry->Hash == hash && entry->Source == shader.Source() &&
            entry->UniformSourceNodes == shader.UniformSourceNodes) {
            ++entry->UseCount;
            return entry->Program.get();
        }
    auto entry = std::make_unique<TEntry>();
    entry->Hash = hash;
    // Kept before linking: linking changes only the program, not the sources.
    entry->Source = shader.Source();
    entry->UniformSourceNodes = shader.UniformSourceNodes;
    entry->Program = factory ? factory() : std::make_unique<TX3DShaderProgram>();
    shader.LinkGeneratedCode(*entry->Program);
    entry->UseCount = 1;
    m_entries.push_back(std::move(entry));
    return m_entries.back()->Program.get();
}

void TShaderProgramCache::Program_DecReference(TX3DShaderProgram*& program)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const auto& entry) { return entry->Program.get() == program; });
    if (it == m_entries.end())
        throw EInternalError("TShaderProgramCache.Program_DecReference: no reference found for GLSL program");
    if (--(*it)->UseCount == 0) m_entries.erase(it);
    program = nullptr;
}
