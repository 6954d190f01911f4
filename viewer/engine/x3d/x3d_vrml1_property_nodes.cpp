#include "viewer/engine/x3d/x3d_vrml1_property_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>

namespace {

constexpr TX3DChanges StateOnly{chOldStateNode};

constexpr TX3DFieldDescriptor MaterialNodeFields_1[] = {
    {.Name = "ambientColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Default = "0.2 0.2 0.2",
     .Flags = StateOnly},
    {.Name = "diffuseColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Default = "0.8 0.8 0.8",
     .Flags = StateOnly},
    {.Name = "specularColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = StateOnly},
    {.Name = "emissiveColor", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = StateOnly},
    {.Name = "shininess", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Default = "0.2", .Flags = StateOnly},
    {.Name = "transparency", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Default = "0",
     .Flags = {chOldStateNode, chTransparencyValue}},
    {.Name = "mirror", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Default = "0", .Flags = StateOnly},
    {.Name = "reflSpecular", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = StateOnly},
    {.Name = "reflDiffuse", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = StateOnly},
    {.Name = "transSpecular", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = StateOnly},
    {.Name = "transDiffuse", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = StateOnly},
    {.Name = "reflSpecularExp", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Default = "1000000",
     .Flags = StateOnly},
    {.Name = "transSpecularExp", .Type = &TMFFloat::ClassInfo, .Access = atInputOutput, .Default = "1000000",
     .Flags = StateOnly},
    {.Name = "fogImmune", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE",
     .Flags = StateOnly},
};

// Item index of the list, clamped to its last item; the default when empty.
template <class TList, class TValue>
TValue ClampedItem(const TList& list, std::int32_t index, const TValue& whenEmpty)
{
    if (list.Count() == 0)
        return whenEmpty;
    return list.Item(std::clamp<std::int32_t>(index, 0, list.Count() - 1));
}

TVector4Single WithAlpha(const TVector3Single& c, float alpha) { return {c[0], c[1], c[2], alpha}; }

}  // namespace

constinit const TX3DNodeClassInfo TMaterialNode_1::ClassInfo = {.ClassName = "TMaterialNode_1",
                                                                 .Parent = &TX3DNode::ClassInfo,
                                                                 .TypeName = "Material",
                                                                 .CreateProc = &X3DNewNode<TMaterialNode_1>,
                                                                 .IsForVersionProc = &X3DVersionVrml1,
                                                                 .Fields = MaterialNodeFields_1};

void RegisterVrml1PropertyNodes(TNodesManager& manager) { manager.RegisterNodeClasses({&TMaterialNode_1::ClassInfo}); }

TMaterialNode_1::TMaterialNode_1(const std::string& nodeName, const std::string& baseUrl) : TX3DNode(nodeName, baseUrl)
{
    CreateFields(ClassInfo, {FdAmbientColor, FdDiffuseColor, FdSpecularColor, FdEmissiveColor, FdShininess,
                             FdTransparency, FdMirror, FdReflSpecular, FdReflDiffuse, FdTransSpecular, FdTransDiffuse,
                             FdReflSpecularExp, FdTransSpecularExp, FdFogImmune});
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

float TMaterialNode_1::TransparencyAt(std::int32_t index) const { return ClampedItem(*FdTransparency, index, 0.0f); }

float TMaterialNode_1::ShininessAt(std::int32_t index) const { return ClampedItem(*FdShininess, index, 0.2f); }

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
