#include "viewer/engine/render/x3d_glsl_program.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/texture_node_renderers.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

std::int32_t TX3DGLSLProgram::BindTextureNode(TX3DNode* node, std::uint32_t& boundTextureUnits, bool& allBound)
{
    if (!dynamic_cast<TAbstractTextureNode*>(node))
        return -1;
    if (!GLFeatures || boundTextureUnits >= static_cast<std::uint32_t>(GLFeatures->TextureUnitCount)) {
        OnWarning(0, "VRML/X3D", "Not enough free texture units to bind all textures for this GLSL shader");
        return -1;
    }
    const auto unit = static_cast<std::int32_t>(boundTextureUnits);
    if (!OwnerRenderer.TextureRenderers().BindNode(node, unit)) {
        allBound = false;
        return -1;
    }
    ++boundTextureUnits;
    return unit;
}

bool TX3DGLSLProgram::BeforeDrawUniforms(std::uint32_t& boundTextureUnits)
{
    bool result = TX3DShaderProgram::BeforeDrawUniforms(boundTextureUnits);
    auto& fields = TextureFields();
    for (std::size_t i = 0; i < fields.size();) {
        TX3DField* field = fields[i];
        try {
            if (auto* single = dynamic_cast<TSFNode*>(field)) {
                const std::int32_t unit = BindTextureNode(single->Value(), boundTextureUnits, result);
                if (unit != -1)
                    SetUniform(field->Name(), unit, true);
            } else if (auto* multiple = dynamic_cast<TMFNode*>(field)) {
                TLongIntList units;
                units.SetCount(multiple->Count());
                for (std::int32_t j = 0; j < multiple->Count(); ++j) {
                    const std::int32_t unit = BindTextureNode(multiple->GetItem(j), boundTextureUnits, result);
                    units[j] = unit == -1 ? 0 : unit;
                }
                SetUniform(field->Name(), units, true);
            }
            ++i;
        } catch (const EGLSLUniformInvalid& e) {
            OnWarning(0, "VRML/X3D", e.Message());
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return result;
}
