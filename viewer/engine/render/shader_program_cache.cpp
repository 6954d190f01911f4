#include "viewer/engine/render/shader_program_cache.h"

#include "viewer/engine/base/logging.h"

#include <algorithm>

TShaderProgramCache::TItem* TShaderProgramCache::FindShared(TShader& shader)
{
    const TShaderHash hash = shader.FinalHash();
    shader.GenerateCode();
    for (auto& entry : m_entries)
        if (entry->Hash == hash && entry->Source == shader.Source()
            && entry->UniformSourceNodes == shader.UniformSourceNodes) {
            ++entry->UseCount;
            return entry.get();
        }
    return nullptr;
}

TShaderProgramCache::TItem& TShaderProgramCache::AddItem(TShader& shader)
{
    auto entry = std::make_unique<TItem>();
    entry->Hash = shader.FinalHash();
    // Kept before linking: linking changes only the program, not the sources.
    entry->Source = shader.Source();
    entry->UniformSourceNodes = shader.UniformSourceNodes;
    entry->UseCount = 1;
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

TX3DShaderProgram* TShaderProgramCache::Program_IncReference(TShader& shader, const TProgramFactory& factory)
{
    if (TItem* shared = FindShared(shader))
        return shared->Program.get();
    std::unique_ptr<TX3DShaderProgram> program = factory ? factory() : std::make_unique<TX3DShaderProgram>();
    shader.LinkGeneratedCode(*program);
    TItem& item = AddItem(shader);
    item.Program = std::move(program);
    return item.Program.get();
}

void TShaderProgramCache::Program_DecReference(TX3DShaderProgram*& program)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const auto& entry) { return entry->Program && entry->Program.get() == program; });
    Release(it == m_entries.end() ? nullptr : it->get(),
            "TShaderProgramCache.Program_DecReference: no reference found for GLSL program");
    program = nullptr;
}

TShaderProgramCache::TItem* TShaderProgramCache::Item_IncReference(TShader& shader, const std::string& shapeName,
                                                                   const TProgramFactory& factory)
{
    if (TItem* shared = FindShared(shader))
        return shared;
    std::unique_ptr<TX3DShaderProgram> program;
    try {
        program = factory ? factory() : std::make_unique<TX3DShaderProgram>();
        shader.LinkGeneratedCode(*program);
    } catch (const EGLSLError& e) {
        OnWarning(0, "VRML/X3D", "Cannot use GLSL shader for shape \"" + shapeName + "\": " + e.what());
        program.reset();
    }
    TItem& item = AddItem(shader);
    item.Program = std::move(program);
    return &item;
}

void TShaderProgramCache::Item_DecReference(TItem*& item)
{
    Release(item, "TGLRendererContextCache.Program_DecReference: no reference found");
    item = nullptr;
}

void TShaderProgramCache::Release(const TItem* item, const char* notFound)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const auto& entry) { return item && entry.get() == item; });
    if (it == m_entries.end())
        throw EInternalError(notFound);
    if (--(*it)->UseCount == 0)
        m_entries.erase(it);
}
