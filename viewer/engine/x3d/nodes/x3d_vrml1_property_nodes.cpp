#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {

constexpr TX3DChanges StateOnly{chOldStateNode};
constexpr TX3DChanges StateGeometry{chOldStateNodeShape};

// Enumerations and bit masks need their names, which a default text cannot give.
TX3DField* CreateFamilyField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"SERIF", "SANS", "TYPEWRITER"}, ff1Serif);
}

TX3DField* CreateFontStyleField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFBitMask(parentNode, descriptor.Name, {"BOLD", "ITALIC"}, "NONE", "", {false, false});
}

const std::vector<std::string> BindingNames = {"DEFAULT",  "OVERALL",          "PER_PART",   "PER_PART_INDEXED",
                                               "PER_FACE", "PER_FACE_INDEXED", "PER_VERTEX", "PER_VERTEX_INDEXED"};

TX3DField* CreateMaterialBindingField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, BindingNames, BIND_OVERALL);
}

TX3DField* CreateNormalBindingField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, BindingNames, BIND_DEFAULT);
}

TX3DField* CreateVertexOrderingField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"UNKNOWN_ORDERING", "CLOCKWISE", "COUNTERCLOCKWISE"},
                       VERTORDER_UNKNOWN);
}

TX3DField* CreateShapeTypeField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"UNKNOWN_SHAPE_TYPE", "SOLID"}, SHTYPE_UNKNOWN);
}

TX3DField* CreateFaceTypeField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"UNKNOWN_FACE_TYPE", "CONVEX"}, FACETYPE_CONVEX);
}

TX3DField* CreateWrapField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"REPEAT", "CLAMP"}, TEXWRAP_REPEAT);
}

TX3DField* CreateModelField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"DECAL"}, 0);
}

constexpr TX3DFieldDescriptor Coordinate3NodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCoordinate3Node_1)};

constexpr TX3DFieldDescriptor FontStyleNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFontStyleNode_1)};

constexpr TX3DFieldDescriptor InfoNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TInfoNode_1)};

constexpr TX3DFieldDescriptor MaterialBindingNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMaterialBindingNode_1)};

constexpr TX3DFieldDescriptor NormalBindingNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNormalBindingNode_1)};

constexpr TX3DFieldDescriptor ShapeHintsNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TShapeHintsNode_1)};

constexpr TX3DFieldDescriptor Texture2NodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTexture2Node_1)};

constexpr TX3DFieldDescriptor TextureCoordinate2NodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextureCoordinate2Node_1)};

constexpr TX3DFieldDescriptor MaterialNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TMaterialNode_1)};

// Item index of the list, clamped to its last item; the default when empty.
template <class TList, class TValue> TValue ClampedItem(const TList& list, std::int32_t index, const TValue& whenEmpty)
{
    if (list.Count() == 0)
        return whenEmpty;
    return list.Item(std::clamp<std::int32_t>(index, 0, list.Count() - 1));
}

TVector4Single WithAlpha(const TVector3Single& c, float alpha)
{
    return {c[0], c[1], c[2], alpha};
}

}  // namespace

X3D_CONCRETE_CLASS(TCoordinate3Node_1, TAbstractChildNode, "Coordinate3", .Fields = Coordinate3NodeFields_1);
X3D_CONCRETE_CLASS(TFontStyleNode_1, TAbstractChildNode, "FontStyle", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = FontStyleNodeFields_1);
X3D_CONCRETE_CLASS(TInfoNode_1, TAbstractChildNode, "Info", .Fields = InfoNodeFields_1);
X3D_CONCRETE_CLASS(TMaterialBindingNode_1, TAbstractChildNode, "MaterialBinding",
                   .Fields = MaterialBindingNodeFields_1);
X3D_CONCRETE_CLASS(TNormalBindingNode_1, TAbstractChildNode, "NormalBinding", .Fields = NormalBindingNodeFields_1);
X3D_CONCRETE_CLASS(TShapeHintsNode_1, TAbstractChildNode, "ShapeHints", .Fields = ShapeHintsNodeFields_1);
X3D_CONCRETE_CLASS(TTexture2Node_1, TAbstractTexture2DNode, "Texture2", .Fields = Texture2NodeFields_1);
X3D_CONCRETE_CLASS(TTextureCoordinate2Node_1, TAbstractChildNode, "TextureCoordinate2",
                   .Fields = TextureCoordinate2NodeFields_1);
X3D_CONCRETE_CLASS(TMaterialNode_1, TAbstractChildNode, "Material", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = MaterialNodeFields_1);

TCoordinate3Node_1::TCoordinate3Node_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCoordinate3Node_1);
}

TFontStyleNode_1::TFontStyleNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFontStyleNode_1);
}

const TOutlineFontData& TFontStyleNode_1::SelectFont() const
{
    const std::int32_t family = std::clamp<std::int32_t>(FdFamily->Value(), ff1Serif, ff1Typewriter);
    return FontFromStyle(static_cast<TX3DFontFamily>(family), FdStyle->Flags(fs1Bold), FdStyle->Flags(fs1Italic));
}

TInfoNode_1::TInfoNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TInfoNode_1);
}

TMaterialBindingNode_1::TMaterialBindingNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMaterialBindingNode_1);
}

TNormalBindingNode_1::TNormalBindingNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNormalBindingNode_1);
}

TShapeHintsNode_1::TShapeHintsNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TShapeHintsNode_1);
    FdCreaseAngle->IsAngle = true;
}

bool TShapeHintsNode_1::ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader, std::int32_t position)
{
    if (TAbstractChildNode::ParseNodeBodyElement(lexer, reader, position))
        return true;
    if (lexer.MajorVersion() != 0 || lexer.TokenKind() != tkName || lexer.TokenNameText() != "hints")
        return false;
    lexer.NextToken();
    TSFBitMask hints(nullptr, "hints", {"SOLID", "ORDERED", "CONVEX"}, "NONE", "", {false, false, false});
    hints.ParseValue(lexer, reader);
    // Set without events: the hints are read, not received.
    FdShapeType->SetValue(hints.Flags(0) ? SHTYPE_SOLID : SHTYPE_UNKNOWN);
    FdVertexOrdering->SetValue(hints.Flags(1) ? VERTORDER_COUNTERCLOCKWISE : VERTORDER_UNKNOWN);
    FdFaceType->SetValue(hints.Flags(2) ? FACETYPE_CONVEX : FACETYPE_UNKNOWN);
    return true;
}

TTexture2Node_1::TTexture2Node_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTexture2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTexture2Node_1);
}

void TTexture2Node_1::SetRepeatS(bool value)
{
    FdWrapS->Send(value ? TEXWRAP_REPEAT : TEXWRAP_CLAMP);
}

void TTexture2Node_1::SetRepeatT(bool value)
{
    FdWrapT->Send(value ? TEXWRAP_REPEAT : TEXWRAP_CLAMP);
}

void TTexture2Node_1::LoadTextureData(bool& usedCache)
{
    usedCache = false;
    m_loadedFromUrl = false;
    m_textureUsedFullUrl.clear();
    if (!FdFilename->Value().empty()) {
        const std::string url = ResolveUrl(FdFilename->Value());
        std::string className, message;
        try {
            m_textureImage = X3DTexturesCache().TextureImage_IncReference(url, m_textureComposite, m_alphaChannelData);
            usedCache = true;
            m_textureUsedFullUrl = url;
            m_loadedFromUrl = true;
            return;
        } catch (const Exception& e) {
            className = e.ClassName();
            message = e.Message();
        } catch (const std::exception& e) {
            className = "Exception";
            message = e.what();
        }
        OnWarning(wtMinor, "Texture",
                  Format("Error %s when loading %s from URL \"%s\": %s",
                         {className, std::string("texture"), URIDisplay(url), message}));
    }
    if (!FdImage->Value().IsNull())
        KeepImageCopy(FdImage->Value());
}

std::string TTexture2Node_1::TextureDescription()
{
    const TZidariImage& image = FdImage->Value();
    const std::string inlined = image.IsNull()
        ? std::string()
        : Format("inlined (width = %d; height = %d; with alpha = %s)",
                 {image.Width(), image.Height(), std::string(image.HasAlpha() ? "TRUE" : "FALSE")});
    if (!FdFilename->Value().empty()) {
        std::string result = "file \"" + ResolveUrl(FdFilename->Value()) + "\"";
        if (!inlined.empty())
            result += " (and " + inlined + ")";
        return result;
    }
    return inlined.empty() ? "none" : inlined;
}

TTextureCoordinate2Node_1::TTextureCoordinate2Node_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextureCoordinate2Node_1);
}

TMaterialNode_1::TMaterialNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TMaterialNode_1);
}

TVector3Single TMaterialNode_1::AmbientColorAt(std::int32_t index) const
{
    return ClampedItem(*FdAmbientColor, index, TVector3Single{0.2f, 0.2f, 0.2f});
}

TVector3Single TMaterialNode_1::DiffuseColorAt(std::int32_t index) const
{
    return ClampedItem(*FdDiffuseColor, index, TVector3Single{0.8f, 0.8f, 0.8f});
}

TVector4Single TMaterialNode_1::DiffuseColorRgbaAt(std::int32_t index) const
{
    return WithAlpha(DiffuseColorAt(index), Opacity(index));
}

TVector3Single TMaterialNode_1::SpecularColorAt(std::int32_t index) const
{
    return ClampedItem(*FdSpecularColor, index, TVector3Single{0, 0, 0});
}

TVector3Single TMaterialNode_1::EmissiveColorAt(std::int32_t index) const
{
    return ClampedItem(*FdEmissiveColor, index, TVector3Single{0, 0, 0});
}

TVector4Single TMaterialNode_1::EmissiveColorRgbaAt(std::int32_t index) const
{
    return WithAlpha(EmissiveColorAt(index), Opacity(index));
}

float TMaterialNode_1::TransparencyAt(std::int32_t index) const
{
    return ClampedItem(*FdTransparency, index, 0.0f);
}

float TMaterialNode_1::ShininessAt(std::int32_t index) const
{
    return ClampedItem(*FdShininess, index, 0.2f);
}

float TMaterialNode_1::ShininessExponentAt(std::int32_t index) const
{
    const float s = ShininessAt(index);
    return std::clamp(s > 2 ? s : 128 * s, 0.0f, 128.0f);
}

bool TMaterialNode_1::IsEmissiveOnly() const
{
    return FdAmbientColor->Count() == 0 && FdDiffuseColor->Count() == 0 && FdSpecularColor->Count() == 0;
}

bool TMaterialNode_1::IsFullyTransparent() const
{
    const std::int32_t count = FdTransparency->Count();
    if (count == 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i)
        if (!(FdTransparency->Item(i) > SingleEpsilon))
            return false;
    return true;
}
