// The code of a GLSL program under construction, and the hash that
// identifies generated code so that shapes with equal features share one
// linked program.
#pragma once

#include "viewer/engine/render/glsl_program.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TX3DNode;
class TX3DNodeList;

// Per stage a list of texts: item 0 is the stage's main code, every further
// item a separate compilation unit of that stage.
class TShaderSource {
public:
    std::vector<std::string>& operator[](TShaderStage stage) { return m_lists[static_cast<int>(stage)]; }
    const std::vector<std::string>& operator[](TShaderStage stage) const { return m_lists[static_cast<int>(stage)]; }

    // Takes the other's extra code (the functions of its Effect nodes): its
    // fragment items after item 0, which the caller plugs itself, and all
    // items of the other stages, which start empty there.
    void Append(const TShaderSource& other);

    bool operator==(const TShaderSource&) const = default;

private:
    std::array<std::vector<std::string>, ShaderStageCount> m_lists;
};

// All arithmetic wraps modulo 2^32.
struct TShaderHash {
    std::uint32_t SumPart = 0;
    std::uint32_t XorPart = 0;

    void Clear() { SumPart = XorPart = 0; }
    bool operator==(const TShaderHash&) const = default;
    void MixInteger(std::uint32_t value) { SumPart += value; }
    // The nearest integer to 100000 × value.
    void MixFloat(float value);
    // Node identity is part of the hash.
    void MixIdentity(const void* pointer);
    // Every enabled Effect node of the list.
    void MixEffects(const TX3DNodeList& nodes);
};
