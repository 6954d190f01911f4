// The Texturing3D component: volume textures glued from 2D textures,
// read from a DDS volume file or written inline; 3D and 4D texture
// coordinates; 3D texture transformations. A volume texture owns its
// data only between SetTextureLoaded(true) and SetTextureLoaded(false).
#pragma once

#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/texture_cache.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <string>

class TNodesManager;

#define X3D_FIELDS_TAbstractTexture3DNode(FIELD, EVENT)                                                                \
    FIELD(TSFBool, RepeatS, "repeatS", atInitializeOnly, .Default = "FALSE", .Flags = {chTextureParameters})           \
    FIELD(TSFBool, RepeatT, "repeatT", atInitializeOnly, .Default = "FALSE", .Flags = {chTextureParameters})           \
    FIELD(TSFBool, RepeatR, "repeatR", atInitializeOnly, .Default = "FALSE", .Flags = {chTextureParameters})           \
    FIELD(TSFNode, TextureProperties, "textureProperties", atInitializeOnly, .Flags = {chTextureParameters},           \
          .AllowedClasses = TexturePropertiesClasses)

class TAbstractTexture3DNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TAbstractTexture3DNode)
public:
    TAbstractTexture3DNode(const std::string& nodeName, const std::string& baseUrl);
    ~TAbstractTexture3DNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractTexture3DNode)

    // True makes the volume (once, even when that gives none); false releases it.
    void SetTextureLoaded(bool value);
    bool TextureLoaded() const { return m_loaded; }
    // Valid while loaded; null when none could be made.
    TEncodedImage* TextureImage() const { return m_image; }
    // The DDS file the image belongs to (ImageTexture3D only).
    TDDSImage* TextureComposite() const { return m_composite; }
    TAlphaChannel AlphaChannelData() override { return m_alphaChannelData; }

protected:
    // Fills the image (and composite) members; leaves them null after a warning.
    virtual void MakeVolumeImage() = 0;

    TEncodedImage* m_image = nullptr;
    TDDSImage* m_composite = nullptr;
    // The cache that lent the image and composite; null when the node owns them.
    TTexturesVideosCache* m_cacheUsed = nullptr;
    TAlphaChannel m_alphaChannelData = acNone;

private:
    bool m_loaded = false;
};

#define X3D_FIELDS_TComposedTexture3DNode(FIELD, EVENT)                                                                \
    FIELD(TMFNode, Texture, "texture", atInputOutput, .Flags = {chTextureSource}, .AllowedClasses = Texture2DClasses)

// Slices of equal 2D textures stacked along r.
class TComposedTexture3DNode : public TAbstractTexture3DNode {
    X3D_NODE_CLASS(TComposedTexture3DNode)
public:
    explicit TComposedTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TComposedTexture3DNode)

protected:
    void MakeVolumeImage() override;

private:
    // The uncompressed image of slice i, raising the alpha kind; null when it fails.
    TZidariImage* SliceImage(std::int32_t i);
};

#define X3D_FIELDS_TImageTexture3DNode(FIELD, EVENT)                                                                   \
    FIELD(TMFString, Url, "url", atInputOutput, .Flags = {chTextureSource})

// The first url item that is a DDS volume.
class TImageTexture3DNode : public TAbstractTexture3DNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TImageTexture3DNode)
public:
    explicit TImageTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TImageTexture3DNode)

protected:
    void MakeVolumeImage() override;
};

#define X3D_FIELDS_TPixelTexture3DNode(FIELD, EVENT)                                                                   \
    FIELD(TMFInt32, Image, "image", atInputOutput, .Default = "[0 0 0 0]", .Flags = {chTextureSource})

// image = components, width, height, depth, then one integer per pixel.
class TPixelTexture3DNode : public TAbstractTexture3DNode {
    X3D_NODE_CLASS(TPixelTexture3DNode)
public:
    explicit TPixelTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPixelTexture3DNode)

protected:
    void MakeVolumeImage() override;
};

#define X3D_FIELDS_TTextureCoordinate3DNode(FIELD, EVENT)                                                              \
    FIELD(TMFVec3f, Point, "point", atInputOutput, .Flags = {chTexCoords})

class TTextureCoordinate3DNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinate3DNode)
public:
    explicit TTextureCoordinate3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureCoordinate3DNode)
};

#define X3D_FIELDS_TTextureCoordinate4DNode(FIELD, EVENT)                                                              \
    FIELD(TMFVec4f, Point, "point", atInputOutput, .Flags = {chTexCoords})

class TTextureCoordinate4DNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinate4DNode)
public:
    explicit TTextureCoordinate4DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureCoordinate4DNode)
};

#define X3D_FIELDS_TTextureTransformMatrix3DNode(FIELD, EVENT)                                                         \
    FIELD(TSFMatrix4f, Matrix, "matrix", atInputOutput, .Default = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",                  \
          .Flags = {chTexTransform})

class TTextureTransformMatrix3DNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransformMatrix3DNode)
public:
    explicit TTextureTransformMatrix3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureTransformMatrix3DNode)
    // The matrix as given.
    TMatrix4Single TransformMatrix() const override;
};

#define X3D_FIELDS_TTextureTransform3DNode(FIELD, EVENT)                                                               \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = {chTexTransform})                    \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = {chTexTransform})           \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = {chTexTransform})                      \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = {chTexTransform})

class TTextureTransform3DNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransform3DNode)
public:
    explicit TTextureTransform3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureTransform3DNode)
    // Translate(t + c) x Rotate(r) x Scale(s) x Translate(-c); no scale orientation.
    TMatrix4Single TransformMatrix() const override;
};

// ComposedTexture3D, ImageTexture3D, PixelTexture3D, TextureCoordinate3D,
// TextureCoordinate4D, TextureTransformMatrix3D, TextureTransform3D.
void RegisterTexturing3DNodes(TNodesManager& manager);
