#include "viewer/engine/render/rendering_attributes.h"

void TRenderingAttributes::SetRadianceTransferCallback(const TRadianceTransferCallback& value)
{
    if (m_radianceTransferCallback.SameCode(value))
        return;
    DropStaleResources();
    m_radianceTransferCallback = value;
}

void TRenderingAttributes::SetVertexColorCallback(const TVertexColorCallback& value)
{
    if (m_vertexColorCallback.SameCode(value))
        return;
    DropStaleResources();
    m_vertexColorCallback = value;
}

void TRenderingAttributes::SetTexturesEnabled(bool value)
{
    Release(m_texturesEnabled, value);
}
void TRenderingAttributes::SetDefaultMinFilter(TMinFilterKind value)
{
    Release(m_defaultMinFilter, value);
}
void TRenderingAttributes::SetDefaultMagFilter(TMagFilterKind value)
{
    Release(m_defaultMagFilter, value);
}
void TRenderingAttributes::SetNormalMapMethod(TNormalMapMethod value)
{
    Release(m_normalMapMethod, value);
}
void TRenderingAttributes::SetBufferObjectsEnabled(bool value)
{
    Release(m_bufferObjectsEnabled, value);
}
void TRenderingAttributes::SetShowDepthMaps(bool value)
{
    Release(m_showDepthMaps, value);
}

void TRenderingAttributes::SetShadowMapSampling(TShadowMapSampling value)
{
    if (m_shadowMapSampling == value)
        return;
    if ((m_shadowMapSampling == smsVariance) != (value == smsVariance))
        DropStaleResources();
    m_shadowMapSampling = value;
}

void TRenderingAttributes::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TRenderingAttributes*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    SetRadianceTransferCallback(other->m_radianceTransferCallback);
    SetVertexColorCallback(other->m_vertexColorCallback);
    SetTexturesEnabled(other->m_texturesEnabled);
    SetDefaultMinFilter(other->m_defaultMinFilter);
    SetDefaultMagFilter(other->m_defaultMagFilter);
    LightingEnabled = other->LightingEnabled;
    SceneLightsEnabled = other->SceneLightsEnabled;
    OpacityFactor = other->OpacityFactor;
    PointSizePixels = other->PointSizePixels;
    LineWidthPixels = other->LineWidthPixels;
}

bool TRenderingAttributes::SameForArrays(const TRenderingAttributes& other) const
{
    return m_radianceTransferCallback.SameCode(other.m_radianceTransferCallback)
        && m_vertexColorCallback.SameCode(other.m_vertexColorCallback) && m_texturesEnabled == other.m_texturesEnabled;
}
