// The user-visible switches that steer the renderer. Switches whose change
// makes prepared resources stale (vertex arrays, textures) go through
// setters that call DropStaleResources first; a scene's subclass frees
// there what the switch invalidates.
#pragma once

#include "viewer/engine/base/persistent.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/scene/arrays_generator.h"

#include <cstdint>

// The ordinal values index tables of the renderer and the shader generator.
enum TDrawMode : std::uint8_t { dmComplete, dmOneColor, dmDepthOnly };
enum TShaderUse : std::uint8_t { suNever, suWhenNeeded, suAlways };
enum TShadowMapSampling : std::uint8_t { smsSimple, smsPCF4, smsPCF4Bilinear, smsPCF16, smsVariance };
enum TMinFilterKind : std::uint8_t {
    minfNearest,
    minfLinear,
    minfNearestMipNearest,
    minfNearestMipLinear,
    minfLinearMipNearest,
    minfLinearMipLinear
};
enum TMagFilterKind : std::uint8_t { magfNearest, magfLinear };
// The normal-map methods of the shader generator.
enum TNormalMapMethod : std::uint8_t { nmNone, nmBasic, nmParallax, nmSteepParallax, nmSteepParallaxShadowing };

struct TTextureFilters {
    TMagFilterKind MagFilter = magfLinear;
    TMinFilterKind MinFilter = minfLinearMipLinear;
    bool operator==(const TTextureFilters&) const = default;
    // As the texture upload takes them.
    TTextureFilter ForUpload() const
    {
        return TextureFilter(static_cast<TMinFilter>(MinFilter), static_cast<TMagFilter>(MagFilter));
    }
};

// A callback with the identity of its code, which is all that two
// attribute objects compare (the bound data may differ).
template <class TFunction> struct TIdentifiedCallback {
    TFunction Call;
    const void* Code = nullptr;
    bool SameCode(const TIdentifiedCallback& other) const { return Code == other.Code; }
};
using TRadianceTransferCallback = TIdentifiedCallback<TRadianceTransferFunction>;
using TVertexColorCallback = TIdentifiedCallback<TVertexColorFunction>;

class TGLSLProgram;

class TRenderingAttributes : public TPersistent {
public:
    TRenderingAttributes() = default;
    // The class a scene hands to its renderer: the renderer creates its attributes through it.
    using TClass = TRenderingAttributes* (*)();
    static TRenderingAttributes* Create() { return new TRenderingAttributes(); }

    const TRadianceTransferCallback& RadianceTransferCallback() const { return m_radianceTransferCallback; }
    virtual void SetRadianceTransferCallback(const TRadianceTransferCallback& value);
    const TVertexColorCallback& VertexColorCallback() const { return m_vertexColorCallback; }
    virtual void SetVertexColorCallback(const TVertexColorCallback& value);
    bool TexturesEnabled() const { return m_texturesEnabled; }
    virtual void SetTexturesEnabled(bool value);
    TMinFilterKind DefaultMinFilter() const { return m_defaultMinFilter; }
    virtual void SetDefaultMinFilter(TMinFilterKind value);
    TMagFilterKind DefaultMagFilter() const { return m_defaultMagFilter; }
    virtual void SetDefaultMagFilter(TMagFilterKind value);
    TNormalMapMethod NormalMapMethod() const { return m_normalMapMethod; }
    virtual void SetNormalMapMethod(TNormalMapMethod value);
    TDrawMode DrawMode() const { return m_drawMode; }
    virtual void SetDrawMode(TDrawMode value) { m_drawMode = value; }
    // Stale resources only when the value moves to or from smsVariance
    // (which switches shadow maps to float textures).
    TShadowMapSampling ShadowMapSampling() const { return m_shadowMapSampling; }
    virtual void SetShadowMapSampling(TShadowMapSampling value);
    bool BufferObjectsEnabled() const { return m_bufferObjectsEnabled; }
    virtual void SetBufferObjectsEnabled(bool value);
    bool ShowDepthMaps() const { return m_showDepthMaps; }
    virtual void SetShowDepthMaps(bool value);
    TShaderUse ShaderUse() const { return m_shaderUse; }
    virtual void SetShaderUse(TShaderUse value) { m_shaderUse = value; }

    bool LightingEnabled = true;
    bool SceneLightsEnabled = true;
    float OpacityFactor = 1.0f;
    float PointSizePixels = 3.0f;
    float LineWidthPixels = 2.0f;
    TGLSLProgram* OverrideProgram = nullptr;
    TGLSLProgram* OverrideProgramAlphaTest = nullptr;
    bool DepthTestEnabled = true;

    // Called before a release switch takes a new value.
    virtual void DropStaleResources() { }

    // The callbacks, TexturesEnabled, the default filters (through the
    // setters) and the plain lighting, opacity and size switches.
    void Assign(const TPersistent& source) override;
    const char* ClassName() const override { return "TRenderingAttributes"; }
    // The switches that change generated vertex arrays are equal.
    bool SameForArrays(const TRenderingAttributes& other) const;
    TTextureFilters DefaultTextureFilters() const { return {m_defaultMagFilter, m_defaultMinFilter}; }

private:
    template <class T> void Release(T& field, const T& value)
    {
        if (field == value)
            return;
        DropStaleResources();
        field = value;
    }

    TRadianceTransferCallback m_radianceTransferCallback;
    TVertexColorCallback m_vertexColorCallback;
    bool m_texturesEnabled = true;
    TMinFilterKind m_defaultMinFilter = minfLinearMipLinear;
    TMagFilterKind m_defaultMagFilter = magfLinear;
    TNormalMapMethod m_normalMapMethod = nmBasic;
    TDrawMode m_drawMode = dmComplete;
    TShadowMapSampling m_shadowMapSampling = smsPCF16;
    bool m_bufferObjectsEnabled = true;
    bool m_showDepthMaps = false;
    TShaderUse m_shaderUse = suWhenNeeded;
};
