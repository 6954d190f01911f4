#pragma once
// The wall editing mode as the core drives it. The mode itself lives in the editors
// layer above the core, which registers its maker at start-up; until one is registered
// (tools, tests of the core) the core makes the plain mode of editing_modes.h.

#include <memory>

#include "core/special_editor.h"

class CPlAppCore;
class CPlFloorPlan;
class CPlProject;

class IPlWallEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // The project edited and the floor plan of its current floor; nothing else changes.
    virtual void SetTarget(CPlProject* project, CPlFloorPlan* plan) = 0;
    // Nothing when active already. copyProject keeps the core's project as the restore
    // point; hidden runs without a view (no part shuffling, no undo).
    virtual void Start(bool copyProject, bool hidden) = 0;
    // Shows an edited project other than the core's own in the core.
    virtual void CommitToCore() = 0;
    virtual void ToggleBackgroundImage() = 0;

    // Entered from the project properties dialog, which records and rebuilds itself.
    bool m_returnToProjectDialog = false;
};

using PlWallEditorMaker = std::unique_ptr<IPlWallEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their wall mode with the maker (null: the plain mode).
void RegisterWallEditorMaker(PlWallEditorMaker maker);
std::unique_ptr<IPlWallEditorMode> MakeWallEditorMode(CPlAppCore& core);
