// The Texturing component: the texture nodes, which load their image or
// video on the first request through the process-wide texture cache and
// free it when asked; the texture-coordinate nodes; the texture
// transformations; and TextureProperties.
#pragma once

#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/texture_cache.h"
#include "viewer/engine/base/videos.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

#include <memory>
#include <string>

class TNodesManager;
class TTexturePropertiesNode;

// The cache through which the texture nodes load their images and videos.
TTexturesVideosCache& X3DTexturesCache();

class TAbstractTextureNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractTextureNode)
public:
    TAbstractTextureNode(const std::string& nodeName, const std::string& baseUrl);
    TMFNode* FdEffects = nullptr;
    TSFString* FdAlphaChannel = nullptr;

    // The kind the alphaChannel field names; for "AUTO" the kind of the data.
    // A text naming no kind warns once per node and counts as "AUTO".
    TAlphaChannel EffectiveAlphaChannel();
    // The kind found in the data.
    virtual TAlphaChannel AlphaChannelData() { return acNone; }
    // For messages.
    virtual std::string TextureDescription() { return NodeTypeName(); }

private:
    bool m_alphaChannelWarningDone = false;
};
inline constexpr TX3DNodeClass TextureClasses[] = {&TAbstractTextureNode::ClassInfo};

// A 2D texture keeps its loaded image, composite image or video.
class TAbstractTexture2DNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TAbstractTexture2DNode)
public:
    using TAbstractTextureNode::TAbstractTextureNode;
    ~TAbstractTexture2DNode() override;

    // Load the data first when it is not loaded.
    TEncodedImage* TextureImage();
    TDDSImage* TextureComposite();
    TVideo* TextureVideo();
    bool IsTextureImage();
    bool IsTextureVideo();

    bool IsTextureLoaded() const { return m_isTextureLoaded; }
    // True frees any data and loads again; false frees the data.
    void SetIsTextureLoaded(bool value);
    const std::string& TextureUsedFullUrl() const { return m_textureUsedFullUrl; }

    TAlphaChannel AlphaChannelData() override { return m_alphaChannelData; }

    virtual bool RepeatS() const = 0;
    virtual bool RepeatT() const = 0;
    virtual void SetRepeatS(bool value) = 0;
    virtual void SetRepeatT(bool value) = 0;
    virtual TTexturePropertiesNode* TextureProperties() const { return nullptr; }

protected:
    // Fills the data members; usedCache tells that the texture cache gave them.
    virtual void LoadTextureData(bool& usedCache);

    // Data owned by the node (usedCache false) or by the cache.
    TEncodedImage* m_textureImage = nullptr;
    TDDSImage* m_textureComposite = nullptr;
    TVideo* m_textureVideo = nullptr;
    TAlphaChannel m_alphaChannelData = acNone;
    std::string m_textureUsedFullUrl;

private:
    void FreeTextureData();

    TTexturesVideosCache* m_cacheUsed = nullptr;
    bool m_isTextureLoaded = false;
};

class TAbstractX3DTexture2DNode : public TAbstractTexture2DNode {
    X3D_NODE_CLASS(TAbstractX3DTexture2DNode)
public:
    TAbstractX3DTexture2DNode(const std::string& nodeName, const std::string& baseUrl);
    TSFBool* FdRepeatS = nullptr;
    TSFBool* FdRepeatT = nullptr;
    TSFNode* FdTextureProperties = nullptr;

    bool RepeatS() const override { return FdRepeatS->Value(); }
    bool RepeatT() const override { return FdRepeatT->Value(); }
    void SetRepeatS(bool value) override { FdRepeatS->Send(value); }
    void SetRepeatT(bool value) override { FdRepeatT->Send(value); }
    TTexturePropertiesNode* TextureProperties() const override;
};

class TImageTextureNode : public TAbstractX3DTexture2DNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TImageTextureNode)
public:
    explicit TImageTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdUrl = nullptr;
    std::string TextureDescription() override;

protected:
    // The first item of url that loads; the others warn.
    void LoadTextureData(bool& usedCache) override;
};

class TMovieTextureNode : public TAbstractX3DTexture2DNode,
                          public IX3DTimeDependentNode,
                          public IX3DSoundSourceNode,
                          public IX3DUrlObject {
    X3D_NODE_CLASS(TMovieTextureNode)
public:
    explicit TMovieTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdDescription = nullptr;
    TSFBool* FdLoop = nullptr;
    TSFTime* FdPauseTime = nullptr;
    TSFTime* FdResumeTime = nullptr;
    TSFFloat* FdSpeed = nullptr;
    TSFTimeIgnoreWhenActive* FdStartTime = nullptr;
    TSFStopTime* FdStopTime = nullptr;
    TMFString* FdUrl = nullptr;
    TSFTimeEvent* EventDuration_changed = nullptr;
    TSFTimeEvent* EventElapsedTime = nullptr;
    TSFBoolEvent* EventIsActive = nullptr;
    TSFBoolEvent* EventIsPaused = nullptr;

    // Seconds of the loaded video; -1 before one is loaded.
    double Duration = -1;
    // Duration / |speed|; 0 for speed 0.
    double CycleInterval() const;
    TTimeDependentNodeHandler& TimeHandler() override { return *m_timeHandler; }
    std::string TextureDescription() override;

protected:
    void LoadTextureData(bool& usedCache) override;

private:
    std::unique_ptr<TTimeDependentNodeHandler> m_timeHandler;
};

class TPixelTextureNode : public TAbstractX3DTexture2DNode {
    X3D_NODE_CLASS(TPixelTextureNode)
public:
    explicit TPixelTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFImage* FdImage = nullptr;
    std::string TextureDescription() override;

protected:
    // A copy of the field's image, owned by the node.
    void LoadTextureData(bool& usedCache) override;
};

class TMultiTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TMultiTextureNode)
public:
    explicit TMultiTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdAlpha = nullptr;
    TSFColor* FdColor = nullptr;
    TMFString* FdFunction = nullptr;
    TMFString* FdMode = nullptr;
    TMFString* FdSource = nullptr;
    TMFNode* FdTexture = nullptr;
    // The greatest effective kind of its textures.
    TAlphaChannel AlphaChannelData() override;
};

class TAbstractTextureCoordinateNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractTextureCoordinateNode)
public:
    TAbstractTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl);
};

class TTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinateNode)
public:
    explicit TTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdPoint = nullptr;
};

class TTextureCoordinateGeneratorNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinateGeneratorNode)
public:
    explicit TTextureCoordinateGeneratorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdMode = nullptr;
    TMFFloat* FdParameter = nullptr;
    TSFNode* FdProjectedLight = nullptr;
};

// TextureCoordinateGenerator under another name.
class TTextureCoordGenNode : public TTextureCoordinateGeneratorNode {
    X3D_NODE_CLASS(TTextureCoordGenNode)
public:
    using TTextureCoordinateGeneratorNode::TTextureCoordinateGeneratorNode;
};

class TMultiTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TMultiTextureCoordinateNode)
public:
    explicit TMultiTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNode* FdTexCoord = nullptr;
};

class TAbstractTextureTransformNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractTextureTransformNode)
public:
    TAbstractTextureTransformNode(const std::string& nodeName, const std::string& baseUrl);
    // For texture coordinates as column vectors.
    virtual TMatrix4Single TransformMatrix() const = 0;
};
inline constexpr TX3DNodeClass TextureTransformClasses[] = {&TAbstractTextureTransformNode::ClassInfo};

class TTextureTransformNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransformNode)
public:
    explicit TTextureTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec2f* FdCenter = nullptr;
    TSFFloat* FdRotation = nullptr;
    TSFVec2f* FdScale = nullptr;
    TSFVec2f* FdTranslation = nullptr;
    // Translate(-c) x Scale(s) x RotateZ(r) x Translate(c + t).
    TMatrix4Single TransformMatrix() const override;
};

class TMultiTextureTransformNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TMultiTextureTransformNode)
public:
    explicit TMultiTextureTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNode* FdTextureTransform = nullptr;
    // EInternalError: each texture has its own.
    TMatrix4Single TransformMatrix() const override;
};

class TTexturePropertiesNode : public TAbstractNode {
    X3D_NODE_CLASS(TTexturePropertiesNode)
public:
    explicit TTexturePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdAnisotropicDegree = nullptr;
    TSFColorRGBA* FdBorderColor = nullptr;
    TSFInt32* FdBorderWidth = nullptr;
    TSFString* FdBoundaryModeS = nullptr;
    TSFString* FdBoundaryModeT = nullptr;
    TSFString* FdBoundaryModeR = nullptr;
    TSFString* FdMagnificationFilter = nullptr;
    TSFString* FdMinificationFilter = nullptr;
    TSFString* FdTextureCompression = nullptr;
    TSFFloat* FdTexturePriority = nullptr;
    TSFBool* FdGenerateMipMaps = nullptr;
};
inline constexpr TX3DNodeClass TexturePropertiesClasses[] = {&TTexturePropertiesNode::ClassInfo};

// ImageTexture, MovieTexture, MultiTexture, MultiTextureCoordinate,
// MultiTextureTransform, PixelTexture, TextureCoordinate,
// TextureCoordinateGenerator, TextureCoordGen, TextureProperties, TextureTransform.
void RegisterTexturingNodes(TNodesManager& manager);
