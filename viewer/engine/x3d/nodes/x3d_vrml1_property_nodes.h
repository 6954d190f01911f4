// VRML 1.0 property nodes: they become current in the traverse state for
// the nodes after them. The Material holds lists, one item per material of
// the node, read through accessors that clamp the index to each list.
// Like the other VRML 1.0 nodes they have no metadata field (Texture2,
// a texture of the X3D kind, excepted).
#pragma once

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cstdint>
#include <string>

class TNodesManager;
class TOutlineFontData;

class TCoordinate3Node_1 : public TX3DNode {
    X3D_NODE_CLASS(TCoordinate3Node_1)
public:
    explicit TCoordinate3Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdPoint = nullptr;
};

enum TFontFamily_1 : std::int32_t { ff1Serif, ff1Sans, ff1Typewriter };
enum TFontStyleFlag_1 : int { fs1Bold, fs1Italic };

class TFontStyleNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TFontStyleNode_1)
public:
    explicit TFontStyleNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdSize = nullptr;
    TSFEnum* FdFamily = nullptr;
    TSFBitMask* FdStyle = nullptr;
    const TOutlineFontData& SelectFont() const;
};

class TInfoNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TInfoNode_1)
public:
    explicit TInfoNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdString = nullptr;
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

class TMaterialBindingNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TMaterialBindingNode_1)
public:
    explicit TMaterialBindingNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdValue = nullptr;
};

class TNormalBindingNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TNormalBindingNode_1)
public:
    explicit TNormalBindingNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdValue = nullptr;
};

enum TVertexOrdering_1 : std::int32_t { VERTORDER_UNKNOWN, VERTORDER_CLOCKWISE, VERTORDER_COUNTERCLOCKWISE };
enum TShapeType_1 : std::int32_t { SHTYPE_UNKNOWN, SHTYPE_SOLID };
enum TFaceType_1 : std::int32_t { FACETYPE_UNKNOWN, FACETYPE_CONVEX };

// Inventor files also give the three hints as one bit mask named "hints".
class TShapeHintsNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TShapeHintsNode_1)
public:
    explicit TShapeHintsNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdVertexOrdering = nullptr;
    TSFEnum* FdShapeType = nullptr;
    TSFEnum* FdFaceType = nullptr;
    TSFFloat* FdCreaseAngle = nullptr;
    bool ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader, std::int32_t position) override;
};

enum TTexture2Wrap_1 : std::int32_t { TEXWRAP_REPEAT, TEXWRAP_CLAMP };

// A texture from a file, else from the inline image.
class TTexture2Node_1 : public TAbstractTexture2DNode {
    X3D_NODE_CLASS(TTexture2Node_1)
public:
    explicit TTexture2Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdFilename = nullptr;
    TSFImage* FdImage = nullptr;
    TSFEnum* FdWrapS = nullptr;
    TSFEnum* FdWrapT = nullptr;
    TSFEnum* FdModel = nullptr;
    TSFVec3f* FdBlendColor = nullptr;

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

class TTextureCoordinate2Node_1 : public TX3DNode {
    X3D_NODE_CLASS(TTextureCoordinate2Node_1)
public:
    explicit TTextureCoordinate2Node_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdPoint = nullptr;
};

class TMaterialNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TMaterialNode_1)
public:
    explicit TMaterialNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFColor* FdAmbientColor = nullptr;
    TMFColor* FdDiffuseColor = nullptr;
    TMFColor* FdSpecularColor = nullptr;
    TMFColor* FdEmissiveColor = nullptr;
    TMFFloat* FdShininess = nullptr;
    TMFFloat* FdTransparency = nullptr;
    // The engine's additions, kept and written only.
    TMFFloat* FdMirror = nullptr;
    TMFColor* FdReflSpecular = nullptr;
    TMFColor* FdReflDiffuse = nullptr;
    TMFColor* FdTransSpecular = nullptr;
    TMFColor* FdTransDiffuse = nullptr;
    TMFFloat* FdReflSpecularExp = nullptr;
    TMFFloat* FdTransSpecularExp = nullptr;
    TSFBool* FdFogImmune = nullptr;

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

