#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"

#include "viewer/engine/x3d/fields/x3d_typed_events.h"

X3D_BEHAVIOUR_FIELD_CLASS_INFO(TSFStringUpdate, "SFString", TSFString, &CreateTypedX3DEvent<TSFStringEvent>);

TX3DChanges TSFStringUpdate::ChangesToExecute() const
{
    if (Value() == "NONE")
        return {};
    return {chRedrawOnly};
}
