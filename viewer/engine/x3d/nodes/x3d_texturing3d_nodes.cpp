#include "viewer/engine/x3d/nodes/x3d_texturing3d_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

void Warn(const std::string& message)
{
    OnWarning(wtMinor, "VRML/X3D", message);
}

constexpr TX3DNodeClass Texture2DClasses[] = {&TAbstractX3DTexture2DNode::ClassInfo};

constexpr TX3DFieldDescriptor AbstractTexture3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractTexture3DNode)};

constexpr TX3DFieldDescriptor ComposedTexture3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TComposedTexture3DNode)};

constexpr TX3DFieldDescriptor ImageTexture3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TImageTexture3DNode)};

constexpr TX3DFieldDescriptor PixelTexture3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPixelTexture3DNode)};

constexpr TX3DFieldDescriptor TextureCoordinate3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureCoordinate3DNode)};

constexpr TX3DFieldDescriptor TextureCoordinate4DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureCoordinate4DNode)};

constexpr TX3DFieldDescriptor TextureTransformMatrix3DNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TTextureTransformMatrix3DNode)};

constexpr TX3DFieldDescriptor TextureTransform3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureTransform3DNode)};

// The alpha detection tolerances used for loaded texture data.
constexpr std::uint8_t AlphaTolerance = 5;
constexpr float WrongPixelsTolerance = 0.01f;

}  // namespace

#define X3D_TEXTURING3D_CLASS(Class, ParentClass, Type, FieldsTable)                                                   \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, UrnsX3D)

X3D_ABSTRACT_CLASS(TAbstractTexture3DNode, TAbstractTextureNode, .Fields = AbstractTexture3DNodeFields);
X3D_TEXTURING3D_CLASS(TComposedTexture3DNode, TAbstractTexture3DNode, "ComposedTexture3D", ComposedTexture3DNodeFields);
X3D_TEXTURING3D_CLASS(TImageTexture3DNode, TAbstractTexture3DNode, "ImageTexture3D", ImageTexture3DNodeFields);
X3D_TEXTURING3D_CLASS(TPixelTexture3DNode, TAbstractTexture3DNode, "PixelTexture3D", PixelTexture3DNodeFields);
X3D_TEXTURING3D_CLASS(TTextureCoordinate3DNode, TAbstractTextureCoordinateNode, "TextureCoordinate3D",
                      TextureCoordinate3DNodeFields);
X3D_TEXTURING3D_CLASS(TTextureCoordinate4DNode, TAbstractTextureCoordinateNode, "TextureCoordinate4D",
                      TextureCoordinate4DNodeFields);
X3D_TEXTURING3D_CLASS(TTextureTransformMatrix3DNode, TAbstractTextureTransformNode, "TextureTransformMatrix3D",
                      TextureTransformMatrix3DNodeFields);
X3D_TEXTURING3D_CLASS(TTextureTransform3DNode, TAbstractTextureTransformNode, "TextureTransform3D",
                      TextureTransform3DNodeFields);

#undef X3D_TEXTURING3D_CLASS

void RegisterTexturing3DNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TComposedTexture3DNode::ClassInfo, &TImageTexture3DNode::ClassInfo,
                                 &TPixelTexture3DNode::ClassInfo, &TTextureCoordinate3DNode::ClassInfo,
                                 &TTextureCoordinate4DNode::ClassInfo, &TTextureTransformMatrix3DNode::ClassInfo,
                                 &TTextureTransform3DNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// The volume texture base

TAbstractTexture3DNode::TAbstractTexture3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractTexture3DNode);
}

TAbstractTexture3DNode::~TAbstractTexture3DNode()
{
    SetTextureLoaded(false);
}

void TAbstractTexture3DNode::SetTextureLoaded(bool value)
{
    if (value == m_loaded)
        return;
    if (value) {
        MakeVolumeImage();
    } else if (m_cacheUsed) {
        m_cacheUsed->TextureImage_DecReference(m_image, m_composite);
    } else {
        // The composite, when there is one, owns the image.
        if (!m_composite)
            delete m_image;
        delete m_composite;
        m_image = nullptr;
        m_composite = nullptr;
    }
    if (!value)
        m_cacheUsed = nullptr;
    m_loaded = value;
}

// ---------------------------------------------------------------------------
// ComposedTexture3D

TComposedTexture3DNode::TComposedTexture3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTexture3DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TComposedTexture3DNode);
}

TZidariImage* TComposedTexture3DNode::SliceImage(std::int32_t i)
{
    auto* slice = dynamic_cast<TAbstractTexture2DNode*>(FdTexture->GetItem(i));
    if (!slice) {
        Warn(Format("ComposedTexture3D slice %d is not a valid 2D texture node", {i}));
        return nullptr;
    }
    if (!slice->IsTextureImage())
        return nullptr;
    auto* image = dynamic_cast<TZidariImage*>(slice->TextureImage());
    if (!image) {
        Warn(Format("ComposedTexture3D slice %d is an S3TC compressed texture, not allowed (we need to be able to "
                    "glue 2D textures for 3D texture)",
                    {i}));
        return nullptr;
    }
    AlphaMaxVar(m_alphaChannelData, slice->EffectiveAlphaChannel());
    return image;
}

void TComposedTexture3DNode::MakeVolumeImage()
{
    const std::int32_t count = FdTexture->Count();
    if (count == 0) {
        Warn("ComposedTexture3D has no textures");
        return;
    }
    m_alphaChannelData = acNone;
    TZidariImage* first = SliceImage(0);
    if (!first)
        return;
    std::unique_ptr<TZidariImage> volume =
        first->ImageClass()->Create(first->Width(), first->Height(), static_cast<std::uint32_t>(count));
    const std::size_t sliceBytes = std::size_t(first->Width()) * first->Height() * first->PixelSize();
    std::memcpy(volume->PixelPtr(0, 0, 0), first->RawPixels(), sliceBytes);
    for (std::int32_t i = 1; i < count; ++i) {
        TZidariImage* slice = SliceImage(i);
        if (!slice)
            return;
        if (slice->Width() != first->Width() || slice->Height() != first->Height()
            || slice->ImageClass() != first->ImageClass()) {
            Warn(Format("ComposedTexture3D slice %d doesn't have matching size/type (%d x %d of %s), all slices must "
                        "have the same size/type (first slice had %d x %d of %s)",
                        {i, slice->Width(), slice->Height(), slice->ImageClass()->Name, first->Width(), first->Height(),
                         first->ImageClass()->Name}));
            return;
        }
        std::memcpy(volume->PixelPtr(0, 0, static_cast<std::uint32_t>(i)), slice->RawPixels(), sliceBytes);
    }
    m_image = volume.release();
}

// ---------------------------------------------------------------------------
// ImageTexture3D

TImageTexture3DNode::TImageTexture3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTexture3DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TImageTexture3DNode);
}

void TImageTexture3DNode::MakeVolumeImage()
{
    TTexturesVideosCache& cache = X3DTexturesCache();
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string url = ResolveUrl(FdUrl->Item(i));
        try {
            m_image = cache.TextureImage_IncReference(url, m_composite, m_alphaChannelData);
        } catch (const Exception& e) {
            Warn(Format("Error when loading ImageTexture3D file \"%s\": %s", {url, e.Message()}));
            m_image = nullptr;
            m_composite = nullptr;
            continue;
        }
        if (m_composite && m_composite->DDSType == TDDSType::dtVolume) {
            m_cacheUsed = &cache;
            return;
        }
        const bool dds = m_composite != nullptr;
        cache.TextureImage_DecReference(m_image, m_composite);
        if (dds)
            Warn(Format("DDS image \"%s\" given for ImageTexture3D doesn't describe a volume (3d) texture", {url}));
        else
            Warn(Format("Only DDS format is supported for ImageTexture3D node, but URL is \"%s\"", {url}));
    }
}

// ---------------------------------------------------------------------------
// PixelTexture3D

TPixelTexture3DNode::TPixelTexture3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTexture3DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPixelTexture3DNode);
}

void TPixelTexture3DNode::MakeVolumeImage()
{
    const TLongIntList& items = FdImage->Items();
    if (items.Count() < 4) {
        Warn("PixelTexture3D.image has too few items (must have at least 4)");
        return;
    }
    const std::int32_t components = items[0];
    const std::int32_t width = items[1], height = items[2], depth = items[3];
    // In 64 bits, so negative sizes and products past 32 bits are too few
    // items, never an image. Only three sizes near the 32-bit limit pass
    // 64 bits: then the figure stops at the largest 64-bit count.
    std::int64_t pixels = 0;
    const bool overflow = __builtin_mul_overflow(std::int64_t(width) * height, std::int64_t(depth), &pixels)
        || pixels > std::numeric_limits<std::int64_t>::max() - 4;
    const bool sizesValid =
        !overflow && width >= 0 && height >= 0 && depth >= 0 && pixels <= std::numeric_limits<std::int32_t>::max() - 4;
    if (!sizesValid || items.Count() - 4 < pixels) {
        const std::int64_t required = overflow ? std::numeric_limits<std::int64_t>::max() : 4 + pixels;
        Warn(Format("PixelTexture3D.image has too few items, must have at least %d (= 4 + Width * Height * Depth = 4 "
                    "+ %d * %d * %d)",
                    {required, width, height, depth}));
        return;
    }
    std::unique_ptr<TZidariImage> image;
    switch (components) {
    case 0: return;
    case 1: image = std::make_unique<TGrayscaleImage>(); break;
    case 2: image = std::make_unique<TGrayscaleAlphaImage>(); break;
    case 3: image = std::make_unique<TRGBImage>(); break;
    case 4: image = std::make_unique<TRGBAlphaImage>(); break;
    default: Warn("PixelTexture3D.image has invalid components count (must be between 0..4)"); return;
    }
    image->SetSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                   static_cast<std::uint32_t>(depth));
    auto* out = static_cast<std::uint8_t*>(image->RawPixels());
    for (std::int64_t k = 0; k < pixels; ++k) {
        const auto p = static_cast<std::uint32_t>(items[static_cast<std::int32_t>(4 + k)]);
        // The highest used byte first: red (or intensity) before alpha.
        for (int shift = 8 * (components - 1); shift >= 0; shift -= 8)
            *out++ = std::uint8_t(p >> shift);
    }
    m_alphaChannelData = image->AlphaChannel(AlphaTolerance, WrongPixelsTolerance);
    m_image = image.release();
}

// ---------------------------------------------------------------------------
// Coordinates and transformations

TTextureCoordinate3DNode::TTextureCoordinate3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureCoordinate3DNode);
}

TTextureCoordinate4DNode::TTextureCoordinate4DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureCoordinate4DNode);
}

TTextureTransformMatrix3DNode::TTextureTransformMatrix3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureTransformNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureTransformMatrix3DNode);
}

TMatrix4Single TTextureTransformMatrix3DNode::TransformMatrix() const
{
    return FdMatrix->Value();
}

TTextureTransform3DNode::TTextureTransform3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureTransformNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureTransform3DNode);
}

TMatrix4Single TTextureTransform3DNode::TransformMatrix() const
{
    const TVector3Single& c = FdCenter->Value();
    const TVector3Single& t = FdTranslation->Value();
    const TVector4Single& r = FdRotation->Value();
    return TranslationMatrix({t[0] + c[0], t[1] + c[1], t[2] + c[2]}) * RotationMatrixRad(r[3], {r[0], r[1], r[2]})
        * ScalingMatrix(FdScale->Value()) * TranslationMatrix({-c[0], -c[1], -c[2]});
}
