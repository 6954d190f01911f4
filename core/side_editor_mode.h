#pragma once
// The side view editing mode as the core drives it: the selected objects of the current
// floor seen from one edge of the plan, edited with the core's own tools. The mode lives
// in the editors layer above the core, which registers its maker at start-up; a core
// without a registered maker has no side view.

#include <memory>

#include "core/special_editor.h"

class CPlAppCore;
class CPlFloor;
class CPlPart;

class IPlSideEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // Enters the mode seen from the side (0 top, 1 left, 2 bottom, 3 right); false when no
    // object could be shown. Entering while active changes nothing and answers true.
    virtual bool Start(int side) = 0;
    virtual int Side() const = 0;
    // Every object of the scratch view between side and plan values; around the
    // properties dialog the core converts without invalidating and without the offset.
    virtual void ConvertPartsToSide(bool invalidate, bool withoutOffset) = 0;
    virtual void ConvertPartsToPlan(bool invalidate, bool withoutOffset) = 0;
    // A copy of a side-view object turned back into plan values (no offset).
    virtual void PartSideViewToPlan(CPlPart& part) const = 0;
    // A copy of a side-view complex object takes the members of its source object.
    virtual void RestoreSourceSubParts(CPlPart& part) const = 0;
};

// Whether the side view can be offered for the floor's selection: a selected object
// other than a line, measurement line, compass, entrance, QR code or label stands at a
// quarter turn (any angle, normalised for the test only).
bool CanEditSelectionFromSide(const CPlFloor& floor);

using PlSideEditorMaker = std::unique_ptr<IPlSideEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their side mode with the maker (null: no side mode).
void RegisterSideEditorMaker(PlSideEditorMaker maker);
std::unique_ptr<IPlSideEditorMode> MakeSideEditorMode(CPlAppCore& core);
