// The process-wide registry of extra material properties, keyed by the base
// name of a texture file. Nothing fills it in this system, so every lookup
// gives nothing and the callers use no extra properties.
#pragma once

#include "viewer/engine/base/value_lists.h"

#include <cstdint>
#include <string>
#include <string_view>

class TMaterialProperty {
public:
    virtual ~TMaterialProperty() = default;
    // The texture file's name without folder and extension.
    std::string TextureBaseName;
    // The URL of a normal map for the texture; empty when none.
    std::string NormalMap;
    // The alphaChannel text the texture gets; empty to keep the texture's own.
    std::string AlphaChannel;
    // What a game player walking on the texture hears and suffers: the
    // sound type of its footsteps (0: the default ones), and toxic damage
    // of const + random x Random every ToxicDamageTime seconds.
    std::uint32_t FootstepsSound = 0;
    bool Toxic = false;
    float ToxicDamageConst = 0;
    float ToxicDamageRandom = 0;
    float ToxicDamageTime = 0;
};

class TMaterialProperties : public TZidariObjectList<TMaterialProperty> {
public:
    explicit TMaterialProperties(bool ownsObjects = true) : TZidariObjectList<TMaterialProperty>(ownsObjects) { }
    // The first entry whose TextureBaseName equals the name ignoring ASCII
    // letter case; null when none.
    TMaterialProperty* FindByTextureName(std::string_view name) const;
};

// Made empty, owning its entries, on the first call; freed at exit.
TMaterialProperties& MaterialPropertiesInstance();
