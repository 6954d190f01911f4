// One texture-node renderer per texture node that a renderer meets: it
// prepares the node's OpenGL texture (through the context cache), binds
// it to a texture unit and enables it there for the fixed-function
// pipeline. The renderer keeps them in its TGLTextureNodes list, found by
// node. Generated textures (rendered, cube-map, shadow-map) add an
// offscreen target and are rendered again on demand.
#pragma once

#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/render/rendering_attributes.h"
#include "viewer/engine/render/texture_combine_setup.h"
#include "viewer/engine/render/texture_shader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TGLRenderer;
class TGLVideo3D;
class TX3DNode;
class TX3DGraphTraverseState;
class TTexturePropertiesNode;
class TShader;

class TResourceRenderer {
public:
    TResourceRenderer(TGLRenderer& ownerRenderer, TX3DNode* sourceNode)
        : m_ownerRenderer(ownerRenderer), m_sourceNode(sourceNode)
    {
    }
    virtual ~TResourceRenderer() = default;
    TResourceRenderer(const TResourceRenderer&) = delete;
    TResourceRenderer& operator=(const TResourceRenderer&) = delete;

    TGLRenderer& OwnerRenderer() const { return m_ownerRenderer; }
    TX3DNode* SourceNode() const { return m_sourceNode; }
    // Gives back the OpenGL resources; the object may be prepared again.
    virtual void Release() { }

private:
    TGLRenderer& m_ownerRenderer;
    TX3DNode* m_sourceNode;
};

class TResourceRendererList {
public:
    virtual ~TResourceRendererList() = default;
    std::int32_t FindNodeIndex(const TX3DNode* node) const;
    TResourceRenderer* RendererOfNode(const TX3DNode* node) const;
    // Nothing while a ReleaseAll runs (releasing one item may release others).
    void ReleaseNode(const TX3DNode* node);
    void ReleaseAll();
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    std::int32_t ReleaseDepth = 0;

protected:
    void Add(std::unique_ptr<TResourceRenderer> item);

private:
    std::vector<std::unique_ptr<TResourceRenderer>> m_items;
    // The position of each node's first item: a scene of thousands of
    // appearances asks for each of them as it prepares them.
    std::unordered_map<const TX3DNode*, std::int32_t> m_indexOfNode;
};

// The parsed combine mode a texture is enabled with on its unit.
using TTextureEnv = TTextureCombineSetup;

class TGLTextureNode : public TResourceRenderer {
public:
    using TResourceRenderer::TResourceRenderer;

    // Prepares, turning framebuffer and texture-upload failures into warnings.
    void PrepareSafely(TX3DGraphTraverseState* state);
    virtual void PrepareTexture(TX3DGraphTraverseState* state) = 0;
    virtual bool BindToUnit(std::int32_t unit) = 0;
    // With a shader the texture is also registered with the shape's shader generator.
    virtual bool EnableOnUnit(std::int32_t unit, const TTextureEnv& env, TShader* shader = nullptr) = 0;
    virtual void EnableUnits(std::int32_t unitCount, std::int32_t& unitsUsed, TShader* shader = nullptr) = 0;

    static GLenum RepeatToWrapMode(bool repeat);
    // From a TextureProperties node; the attributes' defaults and 1 without one.
    void FiltersFrom(const TX3DNode* textureProperties, TTextureFilters& filters, float& anisotropy) const;
};

class TGLSingleTextureNode : public TGLTextureNode {
public:
    using TGLTextureNode::TGLTextureNode;
    void EnableUnits(std::int32_t unitCount, std::int32_t& unitsUsed, TShader* shader = nullptr) override;
    bool EnableOnUnit(std::int32_t unit, const TTextureEnv& env, TShader* shader = nullptr) override;

protected:
    // Tells the shader generator what the unit samples (the texture is bound already).
    virtual void EnableInShader(std::int32_t unit, const TTextureEnv& env, TShader& shader);
    virtual TUnitTextureKind ShaderTextureKind() const { return utk2D; }
    // Binds TextureId to target on the unit; false without texture.
    bool BindTexture(std::int32_t unit, GLenum target);
    // What the fixed-function pipeline enables on the unit.
    virtual TTextureTarget FixedFunctionTarget() const { return tt2D; }
    GLuint TextureId = 0;
};

class TGLImageTextureNode : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override { return BindTexture(unit, GL_TEXTURE_2D); }
};

class TGLMovieTextureNode : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    ~TGLMovieTextureNode() override;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override;

private:
    // Held in the context cache.
    TGLVideo3D* m_videoTexture = nullptr;
};

class TGLCubeMapTextureNode : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override { return BindTexture(unit, GL_TEXTURE_CUBE_MAP); }

protected:
    TTextureTarget FixedFunctionTarget() const override { return ttCubeMap; }
    TUnitTextureKind ShaderTextureKind() const override { return utkCubeMap; }
    // False, with the warning, without cube-map support.
    static bool CubeMapsAvailable();
};

class TGLComposedCubeMapTextureNode : public TGLCubeMapTextureNode {
public:
    using TGLCubeMapTextureNode::TGLCubeMapTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
};

class TGLImageCubeMapTextureNode : public TGLCubeMapTextureNode {
public:
    using TGLCubeMapTextureNode::TGLCubeMapTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
};

class TGL3DTextureNode : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override { return BindTexture(unit, GL_TEXTURE_3D); }

protected:
    TTextureTarget FixedFunctionTarget() const override { return tt3D; }
    TUnitTextureKind ShaderTextureKind() const override { return utk3D; }
};

// Its colours come from shader effects: always bound, nothing to upload.
class TGLShaderTexture : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState*) override { }
    bool BindToUnit(std::int32_t) override { return true; }

protected:
    TTextureTarget FixedFunctionTarget() const override { return ttNone; }
    TUnitTextureKind ShaderTextureKind() const override { return utkShader; }
};

class TGLMultiTextureNode : public TGLTextureNode {
public:
    using TGLTextureNode::TGLTextureNode;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t) override { return false; }
    bool EnableOnUnit(std::int32_t, const TTextureEnv&, TShader* = nullptr) override { return false; }
    void EnableUnits(std::int32_t unitCount, std::int32_t& unitsUsed, TShader* shader = nullptr) override;

    std::vector<TX3DNode*> ChildNodes;
};

class TGLTextureNodes : public TResourceRendererList {
public:
    TGLTextureNode* RendererOfNode(const TX3DNode* node) const;
    bool BindNode(const TX3DNode* node, std::int32_t unit) const;
    bool EnableNode(const TX3DNode* node, std::int32_t unit, const TTextureEnv& env, TShader* shader = nullptr) const;
    void PrepareNode(TX3DGraphTraverseState* state, TX3DNode* node, TGLRenderer& renderer);
    // Every texture node in an SFNode or MFNode field of the node's interface declarations.
    void PrepareFieldTextures(TX3DNode* node, TX3DGraphTraverseState* state, TGLRenderer& renderer);
};
