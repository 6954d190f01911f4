#pragma once
// The polygon editing mode as the core drives it. The mode itself lives in the editors
// layer above the core, which registers its maker at start-up; until one is registered
// (tools, tests of the core) the core makes the plain mode of editing_modes.h.

#include <memory>

#include "core/special_editor.h"

class CPlAppCore;
class CPlPart;

class IPlPolygonEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // The outline of the Polygon object of the index on the current floor, or the given
    // object, which the mode takes over; false when the mode cannot start.
    virtual bool Start(int index, std::unique_ptr<CPlPart> object) = 0;
    virtual int EditedIndex() const = 0;
    // The given object while the mode runs; null otherwise.
    virtual CPlPart* EditedObject() const = 0;
    // After a stay on a given object: that object (as edited when accepted), once.
    virtual std::unique_ptr<CPlPart> TakeFinishedObject() = 0;
};

using PlPolygonEditorMaker = std::unique_ptr<IPlPolygonEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their polygon mode with the maker (null: the plain mode).
void RegisterPolygonEditorMaker(PlPolygonEditorMaker maker);
std::unique_ptr<IPlPolygonEditorMode> MakePolygonEditorMode(CPlAppCore& core);
