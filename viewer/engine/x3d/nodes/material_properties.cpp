#include "viewer/engine/x3d/nodes/material_properties.h"

#include <memory>

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::unique_ptr<TMaterialProperties> Instance;

}  // namespace

TMaterialProperty* TMaterialProperties::FindByTextureName(std::string_view name) const
{
    for (TMaterialProperty* property : *this)
        if (SameTextIgnoringAsciiCase(property->TextureBaseName, name))
            return property;
    return nullptr;
}

TMaterialProperties& MaterialPropertiesInstance()
{
    if (!Instance)
        Instance = std::make_unique<TMaterialProperties>(true);
    return *Instance;
}
