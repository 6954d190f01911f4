#pragma once
// The wall editing mode. It edits the core's project in place: on entry it keeps a full
// copy as the restore point and takes every object but the movable measurement lines
// out of the floors; discarding copies the restore point back, accepting puts the
// objects back beside the edited walls and lines. It keeps its own undo of at most 40
// snapshots. Without a view (the new-room wizard) it edits the wizard's project and
// leaves the floors alone.

#include <cstdint>
#include <vector>

#include "core/wall_editor_mode.h"
#include "foundation/string_w.h"

class CPlFloor;
class CPlFloorPlan;
class CPlProject;

class CPlWallEditor : public IPlWallEditorMode {
public:
    explicit CPlWallEditor(CPlAppCore& core);

    void SetTarget(CPlProject* project, CPlFloorPlan* plan) override;
    void Start(bool copyProject, bool hidden) override;
    // Always true.
    bool EndEditing(bool discard) override;
    void CommitToCore() override;
    void ToggleBackgroundImage() override;

    // The walls changed; outAny also counts a removed or calibrated background image.
    bool IsModified(bool* outAny = nullptr) override;
    bool ConfirmDiscard() override;
    // Nothing while the background image is placed.
    void RecordUndo(bool rearm) override;
    // 1 when the project's drawing extents changed.
    int Undo() override;
    int Redo() override;
    CPlStringW GetName() override;

    void RefreshView();
    // The temporary dimension lines of a running action go.
    void RemoveTempDimensions(CPlFloor& floor, bool refresh);

    CPlProject* TargetProject() const { return m_targetProject; }
    CPlFloorPlan* FloorPlan() const { return m_plan; }
    bool IsHidden() const { return m_hidden; }

    // Idle tool and action states.
    static constexpr int kStateSelect = 0;
    static constexpr int kStateImagePlacement = 15;

    int m_state = kStateSelect;
    bool m_imageChanged = false;
    int m_newWallAlignment = 1;
    bool m_actionUndoRecorded = false;
    int m_dragEdge = -1;
    bool m_hasTempDimensions = false;
    std::vector<int> m_tempDimensionParts;
    int m_nudgeKind = 0;
    int m_nudgeIndex = -1;
    int m_selKind = 0;

private:
    int Restore(bool redo);
    void ShuffleOutObjects();
    void MergeMeasurementLines();

    CPlFloorPlan* m_plan = nullptr;
    bool m_hidden = false;
    // Per floor, the restore-point slots of the measurement lines brought into the mode;
    // a working copy carries kLineTagBase + its slot while the mode runs.
    std::vector<std::vector<int>> m_broughtIn;
};

// Cores made from now on get this wall editor.
void InstallWallEditor();
