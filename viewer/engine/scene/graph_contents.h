// What the rebuild's one walk over the whole graph learns for the passes
// that look for a few kinds of node: each has nothing to do in a graph
// that holds none of them. The kinds are told by the class descriptors,
// in one climb up the node's class chain: casts to the interfaces would
// cost more than the walk itself on a graph of hundreds of thousands of
// nodes.
#pragma once

class IX3DTimeDependentNode;
class TX3DNode;

class TGraphContents {
public:
    // Notes the node; the node as time-dependent when the world time drives it, else null.
    IX3DTimeDependentNode* Learn(TX3DNode& node);

    // Some node offers a generated-texture handler.
    bool GeneratedTextures = false;
    // Some light has shadows, some Appearance lists receiveShadows, or some
    // node is of a kind the shadow-maps pass adds (and takes out again).
    bool ShadowMapsParts = false;
};
