#pragma once
// The 3D viewpoints mode as the core and the viewer link drive it. The mode itself lives
// in the editors layer above the core, which registers its maker at start-up; until one
// is registered (tools, tests of the core) the core makes the plain mode of
// editing_modes.h.

#include <memory>

#include "core/special_editor.h"
#include "document/viewpoints.h"

class CPlAppCore;
class CPlProject;

class IPlViewpointsEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // Enters the mode on the core's project; false when it did not start.
    virtual bool Start() = 0;
    // Appends a copy as one undo step (a viewpoint at exactly (0, 0) goes to the middle of
    // the plan) and selects it.
    virtual void AddViewpoint(const CPlViewpoint& viewpoint) = 0;
};

using PlViewpointsEditorMaker = std::unique_ptr<IPlViewpointsEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their viewpoints mode with the maker (null: the plain mode).
void RegisterViewpointsEditorMaker(PlViewpointsEditorMaker maker);
std::unique_ptr<IPlViewpointsEditorMode> MakeViewpointsEditorMode(CPlAppCore& core);

// A viewpoint's name in lists: its caption, or "Viewpoint n" with " (Start)" for the
// first; with several floors "floor - " in front. Empty for an index outside the list.
CPlStringW ViewpointDisplayName(const CPlProject& project, int index);
