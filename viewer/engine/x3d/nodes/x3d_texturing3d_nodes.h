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

class TAbstractTexture3DNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TAbstractTexture3DNode)
public:
    TAbstractTexture3DNode(const std::string& nodeName, const std::string& baseUrl);
    ~TAbstractTexture3DNode() override;
    TSFBool* FdRepeatS = nullptr;
    TSFBool* FdRepeatT = nullptr;
    TSFBool* FdRepeatR = nullptr;
    TSFNode* FdTextureProperties = nullptr;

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

// Slices of equal 2D textures stacked along r.
class TComposedTexture3DNode : public TAbstractTexture3DNode {
    X3D_NODE_CLASS(TComposedTexture3DNode)
public:
    explicit TComposedTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFNode* FdTexture = nullptr;

protected:
    void MakeVolumeImage() override;

private:
    // The uncompressed image of slice i, raising the alpha kind; null when it fails.
    TZidariImage* SliceImage(std::int32_t i);
};

// The first url item that is a DDS volume.
class TImageTexture3DNode : public TAbstractTexture3DNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TImageTexture3DNode)
public:
    explicit TImageTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdUrl = nullptr;

protected:
    void MakeVolumeImage() override;
};

// image = components, width, height, depth, then one integer per pixel.
class TPixelTexture3DNode : public TAbstractTexture3DNode {
    X3D_NODE_CLASS(TPixelTexture3DNode)
public:
    explicit TPixelTexture3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFInt32* FdImage = nullptr;

protected:
    void MakeVolumeImage() override;
};

class TTextureCoordinate3DNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinate3DNode)
public:
    explicit TTextureCoordinate3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdPoint = nullptr;
};

class TTextureCoordinate4DNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TTextureCoordinate4DNode)
public:
    explicit TTextureCoordinate4DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec4f* FdPoint = nullptr;
};

class TTextureTransformMatrix3DNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransformMatrix3DNode)
public:
    explicit TTextureTransformMatrix3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFMatrix4f* FdMatrix = nullptr;
    // The matrix as given.
    TMatrix4Single TransformMatrix() const override;
};

class TTextureTransform3DNode : public TAbstractTextureTransformNode {
    X3D_NODE_CLASS(TTextureTransform3DNode)
public:
    explicit TTextureTransform3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdCenter = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFVec3f* FdTranslation = nullptr;
    // Translate(t + c) x Rotate(r) x Scale(s) x Translate(-c); no scale orientation.
    TMatrix4Single TransformMatrix() const override;
};

// ComposedTexture3D, ImageTexture3D, PixelTexture3D, TextureCoordinate3D,
// TextureCoordinate4D, TextureTransformMatrix3D, TextureTransform3D.
void RegisterTexturing3DNodes(TNodesManager& manager);
