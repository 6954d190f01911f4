#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

void Warn(const std::string& message)
{
    OnWarning(wtMinor, "VRML/X3D", message);
}

constexpr TX3DNodeClass Texture2DClasses[] = {&TAbstractX3DTexture2DNode::ClassInfo};

constexpr TX3DFieldDescriptor ComposedCubeMapTextureNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TComposedCubeMapTextureNode)};

constexpr TX3DFieldDescriptor GeneratedCubeMapTextureNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TGeneratedCubeMapTextureNode)};

constexpr TX3DFieldDescriptor ImageCubeMapTextureNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TImageCubeMapTextureNode)};

constexpr std::uint8_t AlphaTolerance = 5;
constexpr float WrongPixelsTolerance = 0.01f;

}  // namespace

#define X3D_CUBE_MAP_CLASS(Class, Type, FieldsTable)                                                                   \
    X3D_COMPONENT_CLASS(Class, TAbstractEnvironmentTextureNode, Type, FieldsTable, UrnsX3D)

X3D_ABSTRACT_CLASS(TAbstractEnvironmentTextureNode, TAbstractTextureNode);
X3D_CUBE_MAP_CLASS(TComposedCubeMapTextureNode, "ComposedCubeMapTexture", ComposedCubeMapTextureNodeFields);
X3D_CUBE_MAP_CLASS(TGeneratedCubeMapTextureNode, "GeneratedCubeMapTexture", GeneratedCubeMapTextureNodeFields);
X3D_CUBE_MAP_CLASS(TImageCubeMapTextureNode, "ImageCubeMapTexture", ImageCubeMapTextureNodeFields);

#undef X3D_CUBE_MAP_CLASS

void RegisterCubeMapTexturingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TComposedCubeMapTextureNode::ClassInfo, &TGeneratedCubeMapTextureNode::ClassInfo,
                                 &TImageCubeMapTextureNode::ClassInfo});
}

TComposedCubeMapTextureNode::TComposedCubeMapTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TComposedCubeMapTextureNode);
}

bool TComposedCubeMapTextureNode::CheckSides()
{
    m_alphaChannelData = acNone;
    for (TSFNode* side : {FdBack, FdBottom, FdFront, FdLeft, FdRight, FdTop}) {
        auto* texture = dynamic_cast<TAbstractTexture2DNode*>(side->Value());
        if (!texture)
            return false;
        bool passes = texture->IsTextureImage();
        if (passes && !dynamic_cast<TZidariImage*>(texture->TextureImage())) {
            Warn("ComposedCubeMapTexture cannot contain S3TC images, as we have to rotate images within, and we cannot "
                 "do this (fast) with compressed textures");
            passes = false;
        }
        AlphaMaxVar(m_alphaChannelData, texture->EffectiveAlphaChannel());
        if (!passes)
            return false;
    }
    return true;
}

TGeneratedCubeMapTextureNode::TGeneratedCubeMapTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TGeneratedCubeMapTextureNode);
    m_handler = std::make_unique<TGeneratedTextureHandler>(FdUpdate);
}

TImageCubeMapTextureNode::TImageCubeMapTextureNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentTextureNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TImageCubeMapTextureNode);
}

std::unique_ptr<TDDSImage> TImageCubeMapTextureNode::LoadCubeMapFile()
{
    auto dds = std::make_unique<TDDSImage>();
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string url = ResolveUrl(FdUrl->Item(i));
        if (!TDDSImage::MatchesURL(url)) {
            Warn(Format("Only DDS format is supported for ImageCubeMapTexture node, but URL is \"%s\"", {url}));
            continue;
        }
        try {
            dds->LoadFromFile(url);
        } catch (const Exception& e) {
            dds->Close();
            Warn(Format("Error when loading DDS file \"%s\": %s", {url, e.Message()}));
            continue;
        }
        if (dds->Images.Count() > 0)
            m_alphaChannelData = dds->Images.Items(0)->AlphaChannel(AlphaTolerance, WrongPixelsTolerance);
        const bool cubeMap = dds->DDSType == TDDSType::dtCubeMap;
        if (cubeMap && dds->CubeMapSides == AllDDSCubeMapSides)
            return dds;
        dds->Close();
        if (cubeMap)
            Warn(Format("DDS image \"%s\" given for ImageCubeMapTexture doesn't contain all cube map sides", {url}));
        else
            Warn(Format("DDS image \"%s\" given for ImageCubeMapTexture doesn't describe a cube map texture", {url}));
    }
    return nullptr;
}
