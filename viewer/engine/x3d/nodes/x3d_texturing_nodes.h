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

#define X3D_FIELDS_TAbstractTextureNode(FIELD, EVENT)                                                                  \
    FIELD(TMFNode, Effects, "effects", atInitializeOnly, .Flags = {chSceneStructure})                                  \
    FIELD(TSFString, AlphaChannel, "alphaChannel", atInitializeOnly, .Default = "\"AUTO\"", .Flags = {chOldStateNode})

class TAbstractTextureNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractTextureNode)
public:
    TAbstractTextureNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractTextureNode)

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
    // The node's own copy of an image its fields hold, with the alpha kind
    // found as the cache finds it for an image from a file.
    void KeepImageCopy(const TZidariImage& image);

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

#define X3D_FIELDS_TAbstractX3DTexture2DNode(FIELD, EVENT)                                                             \
    FIELD(TSFBool, RepeatS, "repeatS", atInitializeOnly, .Default = "TRUE", .Flags = {chTextureParameters})            \
    FIELD(TSFBool, RepeatT, "repeatT", atInitializeOnly, .Default = "TRUE", .Flags = {chTextureParameters})            \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = {chTextureParameters},           \
          .AllowedClasses = TexturePropertiesClasses)

class TAbstractX3DTexture2DNode : public TAbstractTexture2DNode {
    X3D_NODE_CLASS(TAbstractX3DTexture2DNode)
public:
    TAbstractX3DTexture2DNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractX3DTexture2DNode)

    bool RepeatS() const override { return FdRepeatS->Value(); }
    bool RepeatT() const override { return FdRepeatT->Value(); }
    void SetRepeatS(bool value) override { FdRepeatS->Send(value); }
    void SetRepeatT(bool value) override { FdRepeatT->Send(value); }
    TTexturePropertiesNode* TextureProperties() const override;
};

#define X3D_FIELDS_TImageTextureNode(FIELD, EVENT)                                                                     \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chTextureSource})

class TImageTextureNode : public TAbstractX3DTexture2DNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TImageTextureNode)
public:
    explicit TImageTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TImageTextureNode)
    std::string TextureDescription() override;

protected:
    // The first item of url that loads; the others warn.
    void LoadTextureData(bool& usedCache) override;
};

#define X3D_FIELDS_TMovieTextureNode(FIELD, EVENT)                                                                     \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    FIELD(TSFBool, Loop, "loop", atInputOutput, .Default = "FALSE")                                                    \
    FIELD(TSFTime, PauseTime, "pauseTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                   \
    FIELD(TSFTime, ResumeTime, "resumeTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                 \
    FIELD(TSFFloat, Speed, "speed", atInputOutput, .Default = "1")                                                     \
    FIELD(TSFTimeIgnoreWhenActive, StartTime, "startTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})   \
    FIELD(TSFStopTime, StopTime, "stopTime", atInputOutput, .Default = "0", .Flags = {chTimeControls})                 \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chTextureSource})                                            \
    EVENT(TSFTimeEvent, Duration_changed, "duration_changed", atOutputOnly)                                            \
    EVENT(TSFTimeEvent, ElapsedTime, "elapsedTime", atOutputOnly)                                                      \
    EVENT(TSFBoolEvent, IsActive, "isActive", atOutputOnly)                                                            \
    EVENT(TSFBoolEvent, IsPaused, "isPaused", atOutputOnly)

class TMovieTextureNode : public TAbstractX3DTexture2DNode,
                          public IX3DTimeDependentNode,
                          public IX3DSoundSourceNode,
                          public IX3DUrlObject {
    X3D_NODE_CLASS(TMovieTextureNode)
public:
    explicit TMovieTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMovieTextureNode)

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

#define X3D_FIELDS_TPixelTextureNode(FIELD, EVENT)                                                                     \
    FIELD(TSFImage, Image, "image", atInputOutput, .Default = "0 0 0", .Flags = {chTextureSource})

class TPixelTextureNode : public TAbstractX3DTexture2DNode {
    X3D_NODE_CLASS(TPixelTextureNode)
public:
    explicit TPixelTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPixelTextureNode)
    std::string TextureDescription() override;

protected:
    // A copy of the field's image, owned by the node.
    void LoadTextureData(bool& usedCache) override;
};

#define X3D_FIELDS_TMultiTextureNode(FIELD, EVENT)                                                                     \
    FIELD(TSFFloat, Alpha, "alpha", atInputOutput, .Default = "1", .Flags = {chTextureParameters})                     \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1", .Flags = {chTextureParameters})                 \
    FIELD(TMFString, Function, "function", atInputOutput, .Flags = {chTextureParameters})                              \
    FIELD(TMFString, Mode, "mode", atInputOutput, .Flags = {chTextureParameters})                                      \
    FIELD(TMFString, Source, "source", atInputOutput, .Flags = {chTextureParameters})                                  \
    FIELD(TMFNode, Texture, "texture", atInputOutput, .Flags = {chTextureParameters}, .AllowedClasses = TextureClasses)

class TMultiTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TMultiTextureNode)
public:
    explicit TMultiTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMultiTextureNode)
    // The greatest effective kind of its textures.
    TAlphaChannel AlphaChannelData() override;
};

class TAbstractTextureCoordinateNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractTextureCoordinateNode)
public:
    TAbstractTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl);
};

#define X3D_FIELDS_TTextureCoordinateNode(FIELD, EVENT)                                                                \
    FIELD(TMFVec2f, Point, "point", atInputOutput, .Flags = {chTexCoords})

class TTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinateNode)
public:
    explicit TTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureCoordinateNode)
};

#define X3D_FIELDS_TTextureCoordinateGeneratorNode(FIELD, EVENT)                                                       \
    FIELD(TSFString, Mode, "mode", atInputOutput, .Default = "\"SPHERE\"", .Flags = {chTexCoords})                     \
    FIELD(TMFFloat, Parameter, "parameter", atInputOutput, .Flags = {chTexCoords})                                     \
    FIELD(TSFNode, ProjectedLight, "projectedLight", atInputOutput, .Flags = {chTexCoords})

class TTextureCoordinateGeneratorNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinateGeneratorNode)
public:
    explicit TTextureCoordinateGeneratorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureCoordinateGeneratorNode)
};

// TextureCoordinateGenerator under another name.
class TTextureCoordGenNode : public TTextureCoordinateGeneratorNode {
    X3D_NODE_CLASS(TTextureCoordGenNode)
public:
    using TTextureCoordinateGeneratorNode::TTextureCoordinateGeneratorNode;
};

#define X3D_FIELDS_TMultiTextureCoordinateNode(FIELD, EVENT)                                                           \
    FIELD(TMFNode, TexCoord, "texCoord", atInputOutput, .Flags = {chTexCoords},                                        \
          .AllowedClasses = TextureCoordinateClasses)

class TMultiTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TMultiTextureCoordinateNode)
public:
    explicit TMultiTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMultiTextureCoordinateNode)
};

class TAbstractTextureTransformNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TAbstractTextureTransformNode)
public:
    TAbstractTextureTransformNode(const std::string& nodeName, const std::string& baseUrl);
    // For texture coordinates as column vectors.
    virtual TMatrix4Single TransformMatrix() const = 0;
};
inline constexpr TX3DNodeClass TextureTransformClasses[] = {&TAbstractTextureTransformNode::ClassInfo};

#define X3D_FIELDS_TTextureTransformNode(FIELD, EVENT)                                                                 \
    FIELD(TSFVec2f, Center, "center", atInputOutput, .Default = "0 0", .Flags = {chTexTransform})                      \
    FIELD(TSFFloat, Rotation, "rotation", atInputOutput, .Default = "0", .Flags = {chTexTransform})                    \
    FIELD(TSFVec2f, Scale, "scale", atInputOutput, .Default = "1 1", .Flags = {chTexTransform})                        \
    FIELD(TSFVec2f, Translation, "translation", atInputOutput, .Default = "0 0", .Flags = {chTexTransform})

class TTextureTransformNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransformNode)
public:
    explicit TTextureTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureTransformNode)
    // Translate(-c) x Scale(s) x RotateZ(r) x Translate(c + t).
    TMatrix4Single TransformMatrix() const override;
};

#define X3D_FIELDS_TMultiTextureTransformNode(FIELD, EVENT)                                                            \
    FIELD(TMFNode, TextureTransform, "textureTransform", atInputOutput, .Flags = {chSceneStructure},                   \
          .AllowedClasses = TextureTransformClasses)

class TMultiTextureTransformNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TMultiTextureTransformNode)
public:
    explicit TMultiTextureTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMultiTextureTransformNode)
    // EInternalError: each texture has its own.
    TMatrix4Single TransformMatrix() const override;
};

#define X3D_FIELDS_TTexturePropertiesNode(FIELD, EVENT)                                                                \
    FIELD(TSFFloat, AnisotropicDegree, "anisotropicDegree", atInputOutput, .Default = "1", .Flags = PropertiesFlags)   \
    FIELD(TSFColorRGBA, BorderColor, "borderColor", atInputOutput, .Default = "0 0 0 0", .Flags = PropertiesFlags)     \
    FIELD(TSFInt32, BorderWidth, "borderWidth", atInputOutput, .Default = "0", .Flags = PropertiesFlags)               \
    FIELD(TSFString, BoundaryModeS, "boundaryModeS", atInputOutput, .Default = "\"REPEAT\"", .Flags = PropertiesFlags) \
    FIELD(TSFString, BoundaryModeT, "boundaryModeT", atInputOutput, .Default = "\"REPEAT\"", .Flags = PropertiesFlags) \
    FIELD(TSFString, BoundaryModeR, "boundaryModeR", atInputOutput, .Default = "\"REPEAT\"", .Flags = PropertiesFlags) \
    FIELD(TSFString, MagnificationFilter, "magnificationFilter", atInputOutput, .Default = "\"FASTEST\"",              \
          .Flags = PropertiesFlags)                                                                                    \
    FIELD(TSFString, MinificationFilter, "minificationFilter", atInputOutput, .Default = "\"FASTEST\"",                \
          .Flags = PropertiesFlags)                                                                                    \
    FIELD(TSFString, TextureCompression, "textureCompression", atInputOutput, .Default = "\"FASTEST\"",                \
          .Flags = PropertiesFlags)                                                                                    \
    FIELD(TSFFloat, TexturePriority, "texturePriority", atInputOutput, .Default = "0", .Flags = PropertiesFlags)       \
    FIELD(TSFBool, GenerateMipMaps, "generateMipMaps", atInitializeOnly, .Default = "FALSE", .Flags = PropertiesFlags)

class TTexturePropertiesNode : public TAbstractNode {
    X3D_NODE_CLASS(TTexturePropertiesNode)
public:
    explicit TTexturePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTexturePropertiesNode)
};
inline constexpr TX3DNodeClass TexturePropertiesClasses[] = {&TTexturePropertiesNode::ClassInfo};

// ImageTexture, MovieTexture, MultiTexture, MultiTextureCoordinate,
// MultiTextureTransform, PixelTexture, TextureCoordinate,
// TextureCoordinateGenerator, TextureCoordGen, TextureProperties, TextureTransform.
void RegisterTexturingNodes(TNodesManager& manager);
