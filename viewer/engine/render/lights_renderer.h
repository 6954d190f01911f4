// Fixed-function lights for the shapes of one rendering pass. The object
// remembers what each OpenGL light slot holds, so consecutive shapes that
// see the same lights (same node, bit-identical matrix) cause no light
// calls at all.
#pragma once

#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstdint>
#include <functional>
#include <vector>

class TShader;

// May switch a light off for this shape by clearing lightOn.
using TLightFilter = std::function<void(const TLightInstance& light, bool& lightOn)>;

class TVRMLGLLightsRenderer {
public:
    explicit TVRMLGLLightsRenderer(TLightFilter lightFilter);

    // The pass-wide lights first, then the shape's own (may be null); what
    // does not fit into the slots is ignored, unused slots are disabled. Every
    // light that shines, kept in its slot or sent again, is also registered
    // with the shape's shader generator when one is given.
    void ApplyLights(const TLightInstancesList* passLights, const TLightInstancesList* shapeLights,
                     TShader* shader = nullptr);

    // Slots found already holding what was wanted, and slots set up or disabled.
    std::uint32_t SlotsKept = 0;
    std::uint32_t SlotsSent = 0;

private:
    void ApplyLightList(const TLightInstancesList& lights, std::int32_t& n, TShader* shader);
    bool SlotNeedsUpdate(std::int32_t index, const TLightInstance* light);
    void SendLight(std::int32_t number, const TLightInstance& light);

    TLightFilter m_lightFilter;
    bool m_slotsValid = false;
    // A copy of what a slot holds (a pointer could outlive its list).
    struct TSlot {
        bool Lit = false;
        TX3DNode* Node = nullptr;
        TMatrix4Single Transform{};
    };
    std::vector<TSlot> m_slotContents;
};
