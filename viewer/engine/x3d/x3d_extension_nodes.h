// The engine's own appearance and texturing nodes: blending factors, an
// Appearance under another name, projective texture coordinates, generated
// texture coordinates and a texture drawn by shader effects. Also the two
// routines that register every engine extension node.
#pragma once

#include "viewer/engine/x3d/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_texturing_nodes.h"

class TNodesManager;

// The descriptor of an engine extension class: named only by the engine's
// two URN prefixes, never by the URNs of its standard base.
template <class TNode>
constexpr TX3DNodeClassInfo ExtensionNodeClass(const char* className, TX3DNodeClass parent, const char* typeName,
                                               std::span<const TX3DFieldDescriptor> fields = {})
{
    return {.ClassName = className,
            .Parent = parent,
            .TypeName = typeName,
            .CreateProc = &X3DNewNode<TNode>,
            .UrnPrefixes = UrnsExtension,
            .InheritsUrns = false,
            .Fields = fields};
}

class TBlendModeNode : public TAbstractAppearanceChildNode {
    X3D_NODE_CLASS(TBlendModeNode)
public:
    explicit TBlendModeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdSrcFactor = nullptr;
    TSFString* FdDestFactor = nullptr;
    TSFColor* FdColor = nullptr;
    TSFFloat* FdColorTransparency = nullptr;
};

// Exactly an Appearance.
class TTovelAppearanceNode : public TAppearanceNode {
    X3D_NODE_CLASS(TTovelAppearanceNode)
public:
    using TAppearanceNode::TAppearanceNode;
};

// Coordinates projected from a light or a viewpoint.
class TProjectedTextureCoordinateNode : public TAbstractTextureCoordinateNode {
    X3D_NODE_CLASS(TProjectedTextureCoordinateNode)
public:
    explicit TProjectedTextureCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdProjector = nullptr;
};

// Exactly a MultiTextureCoordinate.
class TMultiGeneratedTextureCoordinateNode : public TMultiTextureCoordinateNode {
    X3D_NODE_CLASS(TMultiGeneratedTextureCoordinateNode)
public:
    using TMultiTextureCoordinateNode::TMultiTextureCoordinateNode;
};

// A texture whose colours come entirely from shader effects.
class TShaderTextureNode : public TAbstractTextureNode {
    X3D_NODE_CLASS(TShaderTextureNode)
public:
    explicit TShaderTextureNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdDefaultTexCoord = nullptr;
};

// TovelTriangulation, TovelHeadLight, Text3D, BlendMode, TovelAppearance,
// TovelNavigationInfo, TovelOctreeProperties, ProjectedTextureCoordinate,
// MultiGeneratedTextureCoordinate, ShaderTexture.
void RegisterExtensionNodes(TNodesManager& manager);
// MatrixTransform, Teapot, Logger, Converter, Plane, Toggler.
void RegisterMoreExtensionNodes(TNodesManager& manager);
