#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"

#include "viewer/engine/x3d/fields/x3d_typed_events.h"

constinit const TX3DFieldClassInfo TSFStringUpdate::ClassInfo = {"SFString",
                                                                 "TSFStringUpdate",
                                                                 &TSFString::ClassInfo,
                                                                 &TSFStringUpdate::NewUndefined,
                                                                 &CreateTypedX3DEvent<TSFStringEvent>,
                                                                 &TSFString::ClassInfo,
                                                                 X3DFieldPlacementOf<TSFStringUpdate>()};

TX3DChanges TSFStringUpdate::ChangesToExecute() const
{
    if (Value() == "NONE")
        return {};
    return {chRedrawOnly};
}
