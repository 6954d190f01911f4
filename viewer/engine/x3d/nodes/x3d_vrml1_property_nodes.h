// VRML 1.0 property nodes: they become current in the traverse state for
// the nodes after them. The Material holds lists, one item per material of
// the node, read through accessors that clamp the index to each list.
// Like the other VRML 1.0 nodes they are child nodes, allowed at the top of
// a file and among the children of an X3D group.
#pragma once

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cstdint>
#include <string>

class TNodesManager;
class TOutlineFontData;

#define X3D_FIELDS_TCoordinate3Node_1(FIELD, EVENT)                                                                    \
    FIELD(TMFVec3f, Point, "point", atInputOutput, .Default = "0 0 0", .Flags = {chCoordPoints})

class TCoordinate3Node_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TCoordinate3Node_1)
public:
    explicit TCoordinate3Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCoordinate3Node_1)
};

enum TFontFamily_1 : std::int32_t { ff1Serif, ff1Sans, ff1Typewriter };
enum TFontStyleFlag_1 : int { fs1Bold, fs1Italic };

#define X3D_FIELDS_TFontStyleNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFFloat, Size, "size", atInputOutput, .Default = "10", .Flags = StateGeometry, .NonNegative = true)         \
    FIELD(TSFEnum, Family, "family", atInputOutput, .Flags = StateGeometry, .CreateProc = &CreateFamilyField)          \
    FIELD(TSFBitMask, Style, "style", atInputOutput, .Flags = StateGeometry, .CreateProc = &CreateFontStyleField)

class TFontStyleNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TFontStyleNode_1)
public:
    explicit TFontStyleNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TFontStyleNode_1)
    const TOutlineFontData& SelectFont() const;
};

#define X3D_FIELDS_TInfoNode_1(FIELD, EVENT)                                                                           \
    FIELD(TSFString, String, "string", atInputOutput, .Default = "\"<Undefined info>\"")

class TInfoNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TInfoNode_1)
public:
    explicit TInfoNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TInfoNode_1)
};

// The values of MaterialBinding and NormalBinding, in their order.
enum TVrml1Binding : std::int32_t {
    BIND_DEFAULT,
    BIND_OVERALL,
    BIND_PER_PART,
    BIND_PER_PART_INDEXED,
    BIND_PER_FACE,
    BIND_PER_FACE_INDEXED,
    BIND_PER_VERTEX,
    BIND_PER_VERTEX_INDEXED
};

#define X3D_FIELDS_TMaterialBindingNode_1(FIELD, EVENT)                                                                \
    FIELD(TSFEnum, Value, "value", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateMaterialBindingField)

class TMaterialBindingNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TMaterialBindingNode_1)
public:
    explicit TMaterialBindingNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMaterialBindingNode_1)
};

#define X3D_FIELDS_TNormalBindingNode_1(FIELD, EVENT)                                                                  \
    FIELD(TSFEnum, Value, "value", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateNormalBindingField)

class TNormalBindingNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TNormalBindingNode_1)
public:
    explicit TNormalBindingNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNormalBindingNode_1)
};

enum TVertexOrdering_1 : std::int32_t { VERTORDER_UNKNOWN, VERTORDER_CLOCKWISE, VERTORDER_COUNTERCLOCKWISE };
enum TShapeType_1 : std::int32_t { SHTYPE_UNKNOWN, SHTYPE_SOLID };
enum TFaceType_1 : std::int32_t { FACETYPE_UNKNOWN, FACETYPE_CONVEX };

#define X3D_FIELDS_TShapeHintsNode_1(FIELD, EVENT)                                                                     \
    FIELD(TSFEnum, VertexOrdering, "vertexOrdering", atInputOutput, .Flags = StateOnly,                                \
          .CreateProc = &CreateVertexOrderingField)                                                                    \
    FIELD(TSFEnum, ShapeType, "shapeType", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateShapeTypeField)     \
    FIELD(TSFEnum, FaceType, "faceType", atInputOutput, .Flags = StateGeometry, .CreateProc = &CreateFaceTypeField)    \
    FIELD(TSFFloat, CreaseAngle, "creaseAngle", atInputOutput, .Default = "0.5", .Flags = StateOnly)

// Inventor files also give the three hints as one bit mask named "hints".
class TShapeHintsNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TShapeHintsNode_1)
public:
    explicit TShapeHintsNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TShapeHintsNode_1)
    bool ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader, std::int32_t position) override;
};

enum TTexture2Wrap_1 : std::int32_t { TEXWRAP_REPEAT, TEXWRAP_CLAMP };

#define X3D_FIELDS_TTexture2Node_1(FIELD, EVENT)                                                                       \
    FIELD(TSFString, Filename, "filename", atInputOutput, .Flags = {chOldStateNode, chTextureSource})                  \
    FIELD(TSFImage, Image, "image", atInputOutput, .Flags = {chOldStateNode, chTextureSource})                         \
    FIELD(TSFEnum, WrapS, "wrapS", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateWrapField)                  \
    FIELD(TSFEnum, WrapT, "wrapT", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateWrapField)                  \
    FIELD(TSFEnum, Model, "model", atInputOutput, .Flags = StateOnly, .CreateProc = &CreateModelField)                 \
    FIELD(TSFVec3f, BlendColor, "blendColor", atInputOutput, .Default = "0 0 0", .Flags = StateOnly)

// A texture from a file, else from the inline image. A texture of the X3D
// kind that, as a VRML 1.0 property node, stands among the nodes of a group.
class TTexture2Node_1 : public TAbstractTexture2DNode, public IX3DChildNode {
    X3D_NODE_CLASS(TTexture2Node_1)
public:
    explicit TTexture2Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTexture2Node_1)

    std::string TextureDescription() override;
    bool RepeatS() const override { return FdWrapS->Value() == TEXWRAP_REPEAT; }
    bool RepeatT() const override { return FdWrapT->Value() == TEXWRAP_REPEAT; }
    void SetRepeatS(bool value) override;
    void SetRepeatT(bool value) override;
    // Whether the last load took the image from the file.
    bool IsTextureLoadedFromUrl() const { return m_loadedFromUrl; }

protected:
    // The file when it loads (a failure warns), else a copy of the inline image.
    void LoadTextureData(bool& usedCache) override;

private:
    bool m_loadedFromUrl = false;
};

#define X3D_FIELDS_TTextureCoordinate2Node_1(FIELD, EVENT)                                                             \
    FIELD(TMFVec2f, Point, "point", atInputOutput, .Default = "0 0", .Flags = StateOnly)

class TTextureCoordinate2Node_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TTextureCoordinate2Node_1)
public:
    explicit TTextureCoordinate2Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextureCoordinate2Node_1)
};

#define X3D_FIELDS_TMaterialNode_1(FIELD, EVENT)                                                                       \
    FIELD(TMFColor, AmbientColor, "ambientColor", atInputOutput, .Default = "0.2 0.2 0.2", .Flags = StateOnly)         \
    FIELD(TMFColor, DiffuseColor, "diffuseColor", atInputOutput, .Default = "0.8 0.8 0.8", .Flags = StateOnly)         \
    FIELD(TMFColor, SpecularColor, "specularColor", atInputOutput, .Default = "0 0 0", .Flags = StateOnly)             \
    FIELD(TMFColor, EmissiveColor, "emissiveColor", atInputOutput, .Default = "0 0 0", .Flags = StateOnly)             \
    FIELD(TMFFloat, Shininess, "shininess", atInputOutput, .Default = "0.2", .Flags = StateOnly)                       \
    FIELD(TMFFloat, Transparency, "transparency", atInputOutput, .Default = "0",                                       \
          .Flags = {chOldStateNode, chTransparencyValue})                                                              \
    /* The engine's additions, kept and written only. */                                                               \
    FIELD(TMFFloat, Mirror, "mirror", atInputOutput, .Default = "0", .Flags = StateOnly)                               \
    FIELD(TMFColor, ReflSpecular, "reflSpecular", atInputOutput, .Flags = StateOnly)                                   \
    FIELD(TMFColor, ReflDiffuse, "reflDiffuse", atInputOutput, .Flags = StateOnly)                                     \
    FIELD(TMFColor, TransSpecular, "transSpecular", atInputOutput, .Flags = StateOnly)                                 \
    FIELD(TMFColor, TransDiffuse, "transDiffuse", atInputOutput, .Flags = StateOnly)                                   \
    FIELD(TMFFloat, ReflSpecularExp, "reflSpecularExp", atInputOutput, .Default = "1000000", .Flags = StateOnly)       \
    FIELD(TMFFloat, TransSpecularExp, "transSpecularExp", atInputOutput, .Default = "1000000", .Flags = StateOnly)     \
    FIELD(TSFBool, FogImmune, "fogImmune", atInputOutput, .Default = "FALSE", .Flags = StateOnly)

class TMaterialNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TMaterialNode_1)
public:
    explicit TMaterialNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMaterialNode_1)

    TVector3Single AmbientColorAt(std::int32_t index) const;
    TVector3Single DiffuseColorAt(std::int32_t index) const;
    TVector4Single DiffuseColorRgbaAt(std::int32_t index) const;
    TVector3Single SpecularColorAt(std::int32_t index) const;
    TVector3Single EmissiveColorAt(std::int32_t index) const;
    TVector4Single EmissiveColorRgbaAt(std::int32_t index) const;
    float TransparencyAt(std::int32_t index) const;
    float Opacity(std::int32_t index) const { return 1 - TransparencyAt(index); }
    float ShininessAt(std::int32_t index) const;
    // A shininess above 2 is an exponent already; else it is scaled by 128.
    float ShininessExponentAt(std::int32_t index) const;
    // No ambient, diffuse or specular colours: drawn unlit, emissive only.
    bool IsEmissiveOnly() const;
    // Every transparency item is above the single-precision epsilon.
    bool IsFullyTransparent() const;
};
