#include "viewer/engine/render/shader_source.h"

#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/x3d_node.h"

#include <cmath>

void TShaderSource::Append(const TShaderSource& other)
{
    for (int s = 0; s < ShaderStageCount; ++s) {
        const std::size_t first = s == static_cast<int>(TShaderStage::Fragment) ? 1 : 0;
        for (std::size_t i = first; i < other.m_lists[s].size(); ++i)
            m_lists[s].push_back(other.m_lists[s][i]);
    }
}

void TShaderHash::MixFloat(float value)
{
    SumPart += static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(100000.0 * value)));
}

void TShaderHash::MixIdentity(const void* pointer)
{
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
    SumPart += address;
    XorPart ^= address;
}

void TShaderHash::MixEffects(const TX3DNodeList& nodes)
{
    for (std::int32_t i = 0; i < nodes.Count(); ++i)
        if (auto* effect = dynamic_cast<TEffectNode*>(nodes.Items(i)); effect && effect->FdEnabled->Value())
            MixIdentity(effect);
}
