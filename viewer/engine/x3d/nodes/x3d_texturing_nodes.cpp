#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <cmath>
#include <exception>

TTexturesVideosCache& X3DTexturesCache()
{
    // Never freed: textures released while the program ends still find it.
    static auto* cache = new TTexturesVideosCache();
    return *cache;
}

namespace {

constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

// Effect nodes have no class yet: any node is accepted in effects.
constexpr TX3DFieldDescriptor AbstractTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractTextureNode)};

constexpr TX3DFieldDescriptor AbstractX3DTexture2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractX3DTexture2DNode)};

constexpr TX3DFieldDescriptor ImageTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TImageTextureNode)};

constexpr TX3DFieldDescriptor MovieTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMovieTextureNode)};

constexpr TX3DFieldDescriptor PixelTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPixelTextureNode)};

constexpr TX3DFieldDescriptor MultiTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMultiTextureNode)};

constexpr TX3DFieldDescriptor TextureCoordinateNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureCoordinateNode)};

// The light classes do not exist yet: any node is accepted as the projected light.
constexpr TX3DFieldDescriptor TextureCoordinateGeneratorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TTextureCoordinateGeneratorNode)};

constexpr TX3DFieldDescriptor MultiTextureCoordinateNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TMultiTextureCoordinateNode)};

constexpr TX3DFieldDescriptor TextureTransformNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureTransformNode)};

constexpr TX3DFieldDescriptor MultiTextureTransformNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TMultiTextureTransformNode)};

constexpr TX3DChanges PropertiesFlags{chTexturePropertiesValues};
constexpr TX3DFieldDescriptor TexturePropertiesNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTexturePropertiesNode)};

// The class name and message of a failed load.
void WarnLoadError(const char* category, const char* what, const std::string& url, const char* className,
                   const std::string& message)
{
    OnWarning(wtMinor, category,
              Format("Error %s when loading %s from URL \"%s\": %s", {className, what, URIDisplay(url), message}));
}

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractTextureNode, TAbstractAppearanceChildNode, .Fields = AbstractTextureNodeFields);
X3D_ABSTRACT_CLASS(TAbstractTexture2DNode, TAbstractTextureNode);
X3D_ABSTRACT_CLASS(TAbstractX3DTexture2DNode, TAbstractTexture2DNode, .Fields = AbstractX3DTexture2DNodeFields);
X3D_COMPONENT_CLASS(TImageTextureNode, TAbstractX3DTexture2DNode, "ImageTexture", ImageTextureNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TMovieTextureNode, TAbstractX3DTexture2DNode, "MovieTexture", MovieTextureNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TPixelTextureNode, TAbstractX3DTexture2DNode, "PixelTexture", PixelTextureNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TMultiTextureNode, TAbstractTextureNode, "MultiTexture", MultiTextureNodeFields, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractTextureCoordinateNode, TAbstractGeometricPropertyNode);
X3D_COMPONENT_CLASS(TTextureCoordinateNode, TAbstractTextureCoordinateNode, "TextureCoordinate",
                    TextureCoordinateNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TTextureCoordinateGeneratorNode, TAbstractTextureCoordinateNode, "TextureCoordinateGenerator",
                    TextureCoordinateGeneratorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTextureCoordGenNode, TTextureCoordinateGeneratorNode, "TextureCoordGen", {}, {});
X3D_COMPONENT_CLASS(TMultiTextureCoordinateNode, TAbstractTextureCoordinateNode, "MultiTextureCoordinate",
                    MultiTextureCoordinateNodeFields, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractTextureTransformNode, TAbstractAppearanceChildNode);
X3D_COMPONENT_CLASS(TTextureTransformNode, TAbstractTextureTransformNode, "TextureTransform",
                    TextureTransformNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TMultiTextureTransformNode, TAbstractTextureTransformNode, "MultiTextureTransform",
                    MultiTextureTransformNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTexturePropertiesNode, TAbstractNode, "TextureProperties", TexturePropertiesNodeFields, UrnsX3D);

void RegisterTexturingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TImageTextureNode::ClassInfo, &TMovieTextureNode::ClassInfo, &TMultiTextureNode::ClassInfo,
         &TMultiTextureCoordinateNode::ClassInfo, &TMultiTextureTransformNode::ClassInfo, &TPixelTextureNode::ClassInfo,
         &TTextureCoordinateNode::ClassInfo, &TTextureCoordinateGeneratorNode::ClassInfo,
         &TTextureCoordGenNode::ClassInfo, &TTexturePropertiesNode::ClassInfo, &TTextureTransformNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// TAbstractTextureNode

TAbstractTextureNode::TAbstractTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractTextureNode);
    DefaultContainerField = "texture";
}

TAlphaChannel TAbstractTextureNode::EffectiveAlphaChannel()
{
    // The warning names the text as it is compared: upper-cased.
    const TAutoAlphaChannel named =
        StringToAutoAlphaChannel(AnsiUpperCase(FdAlphaChannel->Value()), m_alphaChannelWarningDone);
    return named != acAuto ? named : AlphaChannelData();
}

// ---------------------------------------------------------------------------
// TAbstractTexture2DNode

TAbstractTexture2DNode::~TAbstractTexture2DNode()
{
    FreeTextureData();
}

void TAbstractTexture2DNode::FreeTextureData()
{
    if (m_textureImage) {
        if (m_cacheUsed) {
            m_cacheUsed->TextureImage_DecReference(m_textureImage, m_textureComposite);
        } else {
            delete m_textureImage;
            delete m_textureComposite;
            m_textureImage = nullptr;
            m_textureComposite = nullptr;
        }
    }
    if (m_textureVideo) {
        if (m_cacheUsed) {
            m_cacheUsed->Video_DecReference(m_textureVideo);
        } else {
            delete m_textureVideo;
            m_textureVideo = nullptr;
        }
    }
    m_cacheUsed = nullptr;
}

void TAbstractTexture2DNode::KeepImageCopy(const TZidariImage& image)
{
    m_textureImage = image.MakeCopy().release();
    m_alphaChannelData = m_textureImage->AlphaChannel(TextureAlphaTolerance, TextureWrongPixelsTolerance);
}

void TAbstractTexture2DNode::SetIsTextureLoaded(bool value)
{
    if (value == m_isTextureLoaded)
        return;
    FreeTextureData();
    if (value) {
        bool usedCache = false;
        LoadTextureData(usedCache);
        if (usedCache)
            m_cacheUsed = &X3DTexturesCache();
    }
    m_isTextureLoaded = value;
}

TEncodedImage* TAbstractTexture2DNode::TextureImage()
{
    SetIsTextureLoaded(true);
    return m_textureImage;
}

TDDSImage* TAbstractTexture2DNode::TextureComposite()
{
    SetIsTextureLoaded(true);
    return m_textureComposite;
}

TVideo* TAbstractTexture2DNode::TextureVideo()
{
    SetIsTextureLoaded(true);
    return m_textureVideo;
}

bool TAbstractTexture2DNode::IsTextureImage()
{
    TEncodedImage* image = TextureImage();
    return image && !image->IsNull();
}

bool TAbstractTexture2DNode::IsTextureVideo()
{
    TVideo* video = TextureVideo();
    return video && video->Count() > 0 && video->Width() > 0 && video->Height() > 0;
}

void TAbstractTexture2DNode::LoadTextureData(bool& usedCache)
{
    OnWarning(wtMajor, "VRML/X3D", Format("Loading textures from \"%s\" node not implemented", {NodeTypeName()}));
    usedCache = false;
    m_textureUsedFullUrl.clear();
}

// ---------------------------------------------------------------------------
// TAbstractX3DTexture2DNode

TAbstractX3DTexture2DNode::TAbstractX3DTexture2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTexture2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractX3DTexture2DNode);
}

TTexturePropertiesNode* TAbstractX3DTexture2DNode::TextureProperties() const
{
    return dynamic_cast<TTexturePropertiesNode*>(FdTextureProperties->Value());
}

// ---------------------------------------------------------------------------
// ImageTexture, MovieTexture, PixelTexture

TImageTextureNode::TImageTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DTexture2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TImageTextureNode);
    DefaultContainerField = "texture";
}

void TImageTextureNode::LoadTextureData(bool& usedCache)
{
    usedCache = false;
    m_textureUsedFullUrl.clear();
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        if (FdUrl->Item(i).empty()) {
            OnWarning(wtMinor, "VRML/X3D", Format("Empty URL for %s ignored", {NodeTypeName()}));
            continue;
        }
        const std::string url = ResolveUrl(FdUrl->Item(i));
        try {
            m_textureImage = X3DTexturesCache().TextureImage_IncReference(url, m_textureComposite, m_alphaChannelData);
            usedCache = true;
            m_textureUsedFullUrl = URIDisplay(url);
            return;
        } catch (const Exception& e) {
            WarnLoadError("Texture", "texture", url, e.ClassName(), e.Message());
        } catch (const std::exception& e) {
            WarnLoadError("Texture", "texture", url, "Exception", e.what());
        }
    }
}

std::string TImageTextureNode::TextureDescription()
{
    return m_textureUsedFullUrl.empty() ? "none" : "image from file \"" + m_textureUsedFullUrl + "\"";
}

TMovieTextureNode::TMovieTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DTexture2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMovieTextureNode);
    m_timeHandler = std::make_unique<TTimeDependentNodeHandler>(this);
    m_timeHandler->CycleInterval = [this] { return CycleInterval(); };
    m_timeHandler->Link(FdLoop, FdPauseTime, FdResumeTime, FdStartTime, FdStopTime, EventElapsedTime, EventIsActive,
                        EventIsPaused);
    DefaultContainerField = "texture";
}

double TMovieTextureNode::CycleInterval() const
{
    const float speed = FdSpeed->Value();
    return speed != 0 ? Duration / std::fabs(speed) : 0;
}

void TMovieTextureNode::LoadTextureData(bool& usedCache)
{
    usedCache = true;
    m_textureUsedFullUrl.clear();
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string url = ResolveUrl(FdUrl->Item(i));
        try {
            m_textureVideo = X3DTexturesCache().Video_IncReference(url, m_alphaChannelData);
            m_textureUsedFullUrl = url;
            Duration = m_textureVideo->Duration();
            EventDuration_changed->Send(Duration);
            return;
        } catch (const Exception& e) {
            WarnLoadError("Video", "video", url, e.ClassName(), e.Message());
        } catch (const std::exception& e) {
            WarnLoadError("Video", "video", url, "Exception", e.what());
        }
    }
}

std::string TMovieTextureNode::TextureDescription()
{
    return m_textureUsedFullUrl.empty() ? "none" : "video from file \"" + m_textureUsedFullUrl + "\"";
}

TPixelTextureNode::TPixelTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DTexture2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPixelTextureNode);
    DefaultContainerField = "texture";
}

void TPixelTextureNode::LoadTextureData(bool& usedCache)
{
    usedCache = false;
    if (!FdImage->Value().IsNull())
        KeepImageCopy(FdImage->Value());
}

std::string TPixelTextureNode::TextureDescription()
{
    const TZidariImage& image = FdImage->Value();
    if (image.IsNull())
        return "none";
    return Format("inlined image (width = %d; height = %d; with alpha = %s)",
                  {image.Width(), image.Height(), std::string(image.HasAlpha() ? "TRUE" : "FALSE")});
}

// ---------------------------------------------------------------------------
// MultiTexture

TMultiTextureNode::TMultiTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMultiTextureNode);
    DefaultContainerField = "texture";
}

TAlphaChannel TMultiTextureNode::AlphaChannelData()
{
    TAlphaChannel result = acNone;
    for (TX3DNode* node : FdTexture->Items())
        if (auto* texture = dynamic_cast<TAbstractTextureNode*>(node))
            AlphaMaxVar(result, texture->EffectiveAlphaChannel());
    return result;
}

// ---------------------------------------------------------------------------
// Texture coordinates

TAbstractTextureCoordinateNode::TAbstractTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    DefaultContainerField = "texCoord";
}

TTextureCoordinateNode::TTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureCoordinateNode);
}

TTextureCoordinateGeneratorNode::TTextureCoordinateGeneratorNode(const std::string& nodeName,
                                                                 const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureCoordinateGeneratorNode);
}

TMultiTextureCoordinateNode::TMultiTextureCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMultiTextureCoordinateNode);
}

// ---------------------------------------------------------------------------
// Texture transformations

TAbstractTextureTransformNode::TAbstractTextureTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractAppearanceChildNode(nodeName, baseUrl)
{
    DefaultContainerField = "textureTransform";
}

TTextureTransformNode::TTextureTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureTransformNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureTransformNode);
    FdRotation->IsAngle = true;
}

TMatrix4Single TTextureTransformNode::TransformMatrix() const
{
    const TVector2Single& c = FdCenter->Value();
    const TVector2Single& s = FdScale->Value();
    const TVector2Single& t = FdTranslation->Value();
    return TranslationMatrix({-c[0], -c[1], 0}) * ScalingMatrix({s[0], s[1], 1})
        * RotationMatrixRad(FdRotation->Value(), {0, 0, 1}) * TranslationMatrix({c[0] + t[0], c[1] + t[1], 0});
}

TMultiTextureTransformNode::TMultiTextureTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTextureTransformNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMultiTextureTransformNode);
}

TMatrix4Single TMultiTextureTransformNode::TransformMatrix() const
{
    throw EInternalError("You cannot get single TransformMatrix from MultiTextureTransform node");
}

// ---------------------------------------------------------------------------
// TextureProperties

TTexturePropertiesNode::TTexturePropertiesNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTexturePropertiesNode);
    DefaultContainerField = "textureProperties";
}
