// VRML 1.0 property nodes: they become current in the traverse state for
// the nodes after them. The Material holds lists, one item per material of
// the node, read through accessors that clamp the index to each list.
#pragma once

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_single_fields.h"

#include <cstdint>
#include <string>

class TNodesManager;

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

// The classes of this file, in the VRML 1.0 registration order.
void RegisterVrml1PropertyNodes(TNodesManager& manager);
