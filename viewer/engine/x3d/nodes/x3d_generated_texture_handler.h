// What every generated texture node (one rendered from the scene rather
// than loaded) shares: the class of its update field and the handler that
// remembers whether the texture must be rendered again. The scene collects
// such nodes through IX3DGeneratedTextureNode, whatever their class.
#pragma once

#include "viewer/engine/x3d/fields/x3d_single_fields.h"

// The update field: any value but "NONE" (exact) asks for a redraw.
class TSFStringUpdate : public TSFString {
    X3D_FIELD_CLASS(TSFStringUpdate, TSFString)
    TX3DChanges ChangesToExecute() const override;
};

class TGeneratedTextureHandler {
public:
    explicit TGeneratedTextureHandler(TSFStringUpdate* update = nullptr) : FdUpdate(update) { }
    // The texture must be rendered again; the meaning of the update values
    // is the renderer's.
    bool UpdateNeeded = true;
    // The node's update field (not owned).
    TSFStringUpdate* FdUpdate;
};

class IX3DGeneratedTextureNode {
public:
    static constexpr const char* InterfaceName = "IX3DGeneratedTextureNode";
    virtual ~IX3DGeneratedTextureNode() = default;
    virtual TGeneratedTextureHandler& GeneratedTextureHandler() = 0;
};
