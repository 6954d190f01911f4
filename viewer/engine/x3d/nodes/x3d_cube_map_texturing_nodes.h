// The Cube-map environmental texturing component: a cube map glued from six
// 2D textures, one read from a DDS cube-map file, and one rendered from the
// scene. The nodes check and prepare their inputs; the renderer makes the
// OpenGL cube map.
#pragma once

#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <memory>
#include <string>

class TNodesManager;

class TAbstractEnvironmentTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TAbstractEnvironmentTextureNode)
public:
    using TAbstractTextureNode::TAbstractTextureNode;
};

#define X3D_FIELDS_TComposedCubeMapTextureNode(FIELD, EVENT)                                                           \
    FIELD(TSFNode, Back, "back", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = Texture2DClasses)    \
    FIELD(TSFNode, Bottom, "bottom", atInputOutput, .Flags = {chTextureParameters},                                    \
          .AllowedClasses = Texture2DClasses)                                                                          \
    FIELD(TSFNode, Front, "front", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = Texture2DClasses)  \
    FIELD(TSFNode, Left, "left", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = Texture2DClasses)    \
    FIELD(TSFNode, Right, "right", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = Texture2DClasses)  \
    FIELD(TSFNode, Top, "top", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = Texture2DClasses)      \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = {chTextureParameters},           \
          .AllowedClasses = TexturePropertiesClasses)

class TComposedCubeMapTextureNode : public TAbstractEnvironmentTextureNode {
    X3D_NODE_CLASS(TComposedCubeMapTextureNode)
public:
    explicit TComposedCubeMapTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TComposedCubeMapTextureNode)

    // All six sides are 2D textures with uncompressed images; also finds
    // the alpha kind. Stops at the first side that fails.
    bool CheckSides();
    TAlphaChannel AlphaChannelData() override { return m_alphaChannelData; }

private:
    TAlphaChannel m_alphaChannelData = acNone;
};

#define X3D_FIELDS_TGeneratedCubeMapTextureNode(FIELD, EVENT)                                                          \
    FIELD(TSFStringUpdate, Update, "update", atInputOutput, .Default = "\"NONE\"")                                     \
    FIELD(TSFInt32, Size, "size", atInitializeOnly, .Default = "128", .Flags = {chTextureParameters},                  \
          .NonNegative = true)                                                                                         \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = {chTextureParameters},           \
          .AllowedClasses = TexturePropertiesClasses)

class TGeneratedCubeMapTextureNode : public TAbstractEnvironmentTextureNode, public IX3DGeneratedTextureNode {
    X3D_NODE_CLASS(TGeneratedCubeMapTextureNode)
public:
    explicit TGeneratedCubeMapTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TGeneratedCubeMapTextureNode)
    TGeneratedTextureHandler& GeneratedTextureHandler() override { return *m_handler; }

private:
    std::unique_ptr<TGeneratedTextureHandler> m_handler;
};

#define X3D_FIELDS_TImageCubeMapTextureNode(FIELD, EVENT)                                                              \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chTextureParameters})                                        \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = {chTextureParameters},           \
          .AllowedClasses = TexturePropertiesClasses)

class TImageCubeMapTextureNode : public TAbstractEnvironmentTextureNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TImageCubeMapTextureNode)
public:
    explicit TImageCubeMapTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TImageCubeMapTextureNode)

    // The first url item that is a DDS file with all six sides (the caller
    // owns it); null when none is. Also finds the alpha kind.
    std::unique_ptr<TDDSImage> LoadCubeMapFile();
    TAlphaChannel AlphaChannelData() override { return m_alphaChannelData; }

private:
    TAlphaChannel m_alphaChannelData = acNone;
};

// ComposedCubeMapTexture, GeneratedCubeMapTexture, ImageCubeMapTexture.
void RegisterCubeMapTexturingNodes(TNodesManager& manager);
