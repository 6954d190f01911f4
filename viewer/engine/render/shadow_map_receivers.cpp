#include "viewer/engine/render/shadow_map_receivers.h"

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsGenerated(const TX3DNode* node)
{
    return node && IsSuffix(ShadowMapsGeneratedSuffix, node->NodeName, true);
}

// One per light that shines shadows on at least one shape.
struct TLight {
    TAbstractLightNode* LightNode = nullptr;
    TGeneratedShadowMapNode* ShadowMapNode = nullptr;
    TProjectedTextureCoordinateNode* TexGenNode = nullptr;
    float MaxReceiverDistance = 0;
};

void RememberShadowMapSettings(TAbstractLightNode& light, const TGeneratedShadowMapNode& map)
{
    light.RememberedShadowMap =
        TAbstractLightNode::TShadowMapSettings{map.FdUpdate->Value(), map.FdSize->Value(), map.FdScale->Value(),
                                               map.FdBias->Value(), map.FdCompareMode->Value()};
}

void RestoreShadowMapSettings(const TAbstractLightNode& light, TGeneratedShadowMapNode& map)
{
    const TAbstractLightNode::TShadowMapSettings& s = *light.RememberedShadowMap;
    map.FdUpdate->SetValue(s.Update);
    map.FdSize->SetValue(s.Size);
    map.FdScale->SetValue(s.Scale);
    map.FdBias->SetValue(s.Bias);
    map.FdCompareMode->SetValue(s.CompareMode);
}

class TLightList {
public:
    TLightList(std::int32_t fallbackMapSize) : m_fallbackMapSize(fallbackMapSize) { }
    ~TLightList()
    {
        // The generated nodes that ended up used nowhere go.
        for (const std::unique_ptr<TLight>& light : m_lights) {
            for (TX3DNode* node :
                 {static_cast<TX3DNode*>(light->ShadowMapNode), static_cast<TX3DNode*>(light->TexGenNode)}) {
                node->DecKeepAlive();
                TX3DNode::FreeWhenUnreferenced(node);
            }
        }
    }

    void CollectEverywhereLights(TX3DNode& root)
    {
        root.EnumerateNodes(
            &TAbstractLightNode::ClassInfo,
            [this](TX3DNode* node) {
                auto* light = static_cast<TAbstractLightNode*>(node);
                if (light->FdShadows->Value()
                    && std::find(m_everywhere.begin(), m_everywhere.end(), light) == m_everywhere.end())
                    m_everywhere.push_back(light);
            },
            false);
    }

    void VisitShape(TShape& shape)
    {
        TAbstractShapeNode* shapeNode = shape.ShapeNode();
        if (!shapeNode) {
            AddCaster(shape);
            return;
        }
        TAppearanceNode* appearance = shapeNode->GetAppearance();
        if (!appearance && !m_everywhere.empty()) {
            appearance = new TAppearanceNode("", shapeNode->BaseUrl);
            shapeNode->SetAppearance(appearance);
        }
        if (!appearance) {
            AddCaster(shape);
            return;
        }
        if (appearance->FdShadowCaster->Value())
            AddCaster(shape);
        if (appearance->FdReceiveShadows->Count() == 0 && m_everywhere.empty())
            return;
        TAbstractGeometryNode* geometry = shape.Geometry(true);
        if (!geometry->TexCoordField()) {
            OnWarning(wtMinor, "VRML/X3D",
                      "Geometry node \"" + geometry->NodeTypeName()
                          + "\" does not have a texCoord, cannot be shadow maps receiver.");
            return;
        }
        // The list may change while receivers are added (a new Appearance
        // never does), so the lights are taken first.
        std::vector<TAbstractLightNode*> lights;
        for (std::int32_t i = 0; i < appearance->FdReceiveShadows->Count(); ++i)
            if (auto* light = dynamic_cast<TAbstractLightNode*>(appearance->FdReceiveShadows->GetItem(i)))
                lights.push_back(light);
        lights.insert(lights.end(), m_everywhere.begin(), m_everywhere.end());
        for (TAbstractLightNode* light : lights)
            AddReceiver(shape, *shapeNode, *appearance, *light);
    }

    void AutoProjectionRanges()
    {
        for (const std::unique_ptr<TLight>& light : m_lights)
            AutoProjectionRange(*light);
    }

private:
    void AddCaster(TShape& shape) { m_castersBox = Box3DSum(m_castersBox, shape.BoundingBox()); }

    TLight& RecordOfLight(TAbstractLightNode& light)
    {
        for (const std::unique_ptr<TLight>& record : m_lights)
            if (record->LightNode == &light)
                return *record;
        auto record = std::make_unique<TLight>();
        record->LightNode = &light;
        // A per-run counter, not a random number: runs repeat exactly and two
        // unnamed lights never share a name.
        const std::string name = light.NodeName.empty() ? "Light" + IntToStr(m_unnamedLights++) : light.NodeName;

        TGeneratedShadowMapNode* map = nullptr;
        if (auto* own = dynamic_cast<TGeneratedShadowMapNode*>(light.FdDefaultShadowMap->Value())) {
            map = own;
            map->IncKeepAlive();
            light.FdDefaultShadowMap->SetValue(nullptr);
            RememberShadowMapSettings(light, *map);
        } else {
            map = new TGeneratedShadowMapNode("", light.BaseUrl);
            map->IncKeepAlive();
            if (light.RememberedShadowMap) {
                RestoreShadowMapSettings(light, *map);
            } else {
                map->FdUpdate->SetValue(std::string("ALWAYS"));
                map->FdSize->SetValue(m_fallbackMapSize);
            }
        }
        map->FdLight->SetValue(&light);
        map->NodeName = name + "_ShadowMap" + ShadowMapsGeneratedSuffix;
        record->ShadowMapNode = map;

        auto* texGen = new TProjectedTextureCoordinateNode(name + "_TexGen" + ShadowMapsGeneratedSuffix, light.BaseUrl);
        texGen->IncKeepAlive();
        texGen->FdProjector->SetValue(&light);
        record->TexGenNode = texGen;
        m_lights.push_back(std::move(record));
        return *m_lights.back();
    }

    void AddReceiver(TShape& shape, TAbstractShapeNode& shapeNode, TAppearanceNode& appearance,
                     TAbstractLightNode& light)
    {
        TLight& record = RecordOfLight(light);

        TX3DNode* texture = appearance.FdTexture->Value();
        auto* multiTexture = dynamic_cast<TMultiTextureNode*>(texture);
        if (!multiTexture) {
            multiTexture = new TMultiTextureNode("", shapeNode.BaseUrl);
            if (texture) {
                multiTexture->FdTexture->Add(texture);
                multiTexture->SetPositionInParent(texture->PositionInParent());
            }
        }
        std::int32_t unit = multiTexture->FdTexture->Count();
        if (multiTexture->FdTexture->Items().IndexOf(record.ShadowMapNode) < 0)
            multiTexture->FdTexture->Add(record.ShadowMapNode);
        else
            unit = multiTexture->FdTexture->Count() - 1;
        shapeNode.SetTexture(multiTexture);

        TAbstractGeometryNode* geometry = shape.Geometry(true);
        TSFNode* texCoordField = geometry->TexCoordField();
        TX3DNode* texCoord = texCoordField->Value();
        auto* multiCoord = dynamic_cast<TMultiTextureCoordinateNode*>(texCoord);
        if (!multiCoord) {
            multiCoord = new TMultiTextureCoordinateNode("", geometry->BaseUrl);
            if (texCoord) {
                multiCoord->FdTexCoord->Add(texCoord);
                multiCoord->SetPositionInParent(texCoord->PositionInParent());
            }
        }
        if (multiCoord->FdTexCoord->Items().IndexOf(record.TexGenNode) < 0) {
            while (multiCoord->FdTexCoord->Count() > unit)
                multiCoord->FdTexCoord->Delete(multiCoord->FdTexCoord->Count() - 1);
            while (multiCoord->FdTexCoord->Count() < unit) {
                auto* bounds = new TTextureCoordinateGeneratorNode("", geometry->BaseUrl);
                bounds->FdMode->SetValue(std::string("BOUNDS"));
                multiCoord->FdTexCoord->Add(bounds);
            }
            multiCoord->FdTexCoord->Add(record.TexGenNode);
        }
        texCoordField->SetValue(multiCoord);
        TAbstractGeometryNode* source = shape.SourceGeometry();
        if (source && source != geometry)
            if (TSFNode* sourceField = source->TexCoordField())
                sourceField->SetValue(multiCoord);

        if (auto* single = dynamic_cast<TTextureTransformNode*>(appearance.FdTextureTransform->Value())) {
            auto* multiTransform = new TMultiTextureTransformNode("", appearance.BaseUrl);
            multiTransform->FdTextureTransform->Add(single);
            multiTransform->SetPositionInParent(single->PositionInParent());
            appearance.FdTextureTransform->SetValue(multiTransform);
        }

        const TBox3D box = shape.BoundingBox();
        if (!box.IsEmpty()) {
            float nearDistance = 0, farDistance = 0;
            light.Box3DDistances(box, nearDistance, farDistance);
            record.MaxReceiverDistance = std::max(record.MaxReceiverDistance, farDistance);
        }
    }

    void AutoProjectionRange(TLight& record)
    {
        float nearDistance = 0, farDistance = 0;
        bool fallback = m_castersBox.IsEmpty();
        if (!fallback) {
            record.LightNode->Box3DDistances(m_castersBox, nearDistance, farDistance);
            nearDistance = std::max(nearDistance, 0.0f);
            farDistance = std::min(farDistance, record.MaxReceiverDistance);
            fallback = nearDistance > farDistance;
        }
        if (fallback) {
            nearDistance = 0.1f;
            farDistance = 1;
        } else {
            if (!(farDistance > 0))
                farDistance = 1;
            nearDistance = std::max(nearDistance, farDistance / 1000);
        }
        if (record.LightNode->FdProjectionNear->Value() == 0)
            record.LightNode->FdProjectionNear->SetValue(nearDistance);
        if (record.LightNode->FdProjectionFar->Value() == 0)
            record.LightNode->FdProjectionFar->SetValue(farDistance);
    }

    std::vector<std::unique_ptr<TLight>> m_lights;
    std::int32_t m_fallbackMapSize;
    TBox3D m_castersBox = EmptyBox3D;
    std::vector<TAbstractLightNode*> m_everywhere;
    std::int32_t m_unnamedLights = 0;
};

void RemoveGeneratedNodes(TShape& shape)
{
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    if (!shapeNode)
        return;
    if (TAppearanceNode* appearance = shapeNode->GetAppearance())
        if (auto* multi = dynamic_cast<TMultiTextureNode*>(appearance->FdTexture->Value()))
            for (std::int32_t i = multi->FdTexture->Count() - 1; i >= 0; --i) {
                TX3DNode* item = multi->FdTexture->GetItem(i);
                if (IsGenerated(item) && dynamic_cast<TGeneratedShadowMapNode*>(item))
                    multi->FdTexture->Delete(i);
            }
    if (TSFNode* field = shape.Geometry(true)->TexCoordField())
        if (auto* multi = dynamic_cast<TMultiTextureCoordinateNode*>(field->Value()))
            for (std::int32_t i = multi->FdTexCoord->Count() - 1; i >= 0; --i) {
                TX3DNode* item = multi->FdTexCoord->GetItem(i);
                if (IsGenerated(item) && dynamic_cast<TProjectedTextureCoordinateNode*>(item))
                    multi->FdTexCoord->Delete(i);
            }
}

}  // namespace

void ProcessShadowMapsReceivers(TX3DNode* rootNode, TShapeTree& shapes, bool shadowMapsOn,
                                std::uint32_t defaultShadowMapSize)
{
    if (!rootNode)
        return;
    TShapeList all(shapes, false, false, false);
    for (std::int32_t i = 0; i < all.Count(); ++i)
        RemoveGeneratedNodes(*all.GetItem(i));
    if (!shadowMapsOn)
        return;
    TLightList lights(static_cast<std::int32_t>(defaultShadowMapSize));
    lights.CollectEverywhereLights(*rootNode);
    for (std::int32_t i = 0; i < all.Count(); ++i)
        lights.VisitShape(*all.GetItem(i));
    lights.AutoProjectionRanges();
}
