#pragma once
// The six special editing modes as the core holds them. Each is a small state class over
// the common base: it starts on the core's project, keeps the project as it was at the
// start in its working copy (what discarding restores and what the core records for
// undo) and has undo of its own. The tools of each mode come with its editor; until then
// a mode offers no tools of its own.

#include <cstdint>
#include <memory>

#include "core/attachment_editor_mode.h"
#include "core/polygon_editor_mode.h"
#include "core/page_layout_mode.h"
#include "core/side_editor_mode.h"
#include "core/special_editor.h"
#include "core/viewpoints_editor_mode.h"
#include "core/wall_editor_mode.h"
#include "foundation/string_w.h"
#include "objects/part.h"

class CPlFloorPlan;

// The wall mode without tools, for a core that has no editors layer above it: it edits
// the core's project in place with undo of its own.
class CPlPlainWallEditor : public IPlWallEditorMode {
public:
    using IPlWallEditorMode::IPlWallEditorMode;

    void SetTarget(CPlProject* project, CPlFloorPlan* plan) override;
    void Start(bool copyProject, bool hidden) override;
    void CommitToCore() override { }
    void ToggleBackgroundImage() override { }
    void RecordUndo(bool arm) override;
    int Undo() override;
    int Redo() override;
    bool EndEditing(bool discard) override;
};

// The page layout mode without the editor: the layout file replaces the core's project
// while the mode runs (none: the mode edits a copy of it).
class CPlPlainPageLayoutEditor : public IPlPageLayoutEditorMode {
public:
    using IPlPageLayoutEditorMode::IPlPageLayoutEditorMode;

    // False when the file cannot be loaded.
    bool StartEditing(const CPlStringW& layoutFile, const SPlPageMetrics& metrics) override;
    void RecordUndo(bool arm) override;
    int Undo() override;
    int Redo() override;
    // The core's project comes back whatever was done.
    bool EndEditing(bool discard) override;
};

// The polygon mode without tools, for a core that has no editors layer above it: it
// edits the core's project in place with undo of its own.
class CPlPlainPolygonEditor : public IPlPolygonEditorMode {
public:
    using IPlPolygonEditorMode::IPlPolygonEditorMode;

    bool Start(int index, std::unique_ptr<CPlPart> object) override;
    int EditedIndex() const override { return m_index; }
    CPlPart* EditedObject() const override { return m_object.get(); }
    std::unique_ptr<CPlPart> TakeFinishedObject() override { return std::move(m_finished); }
    void RecordUndo(bool arm) override;
    int Undo() override;
    int Redo() override;
    bool EndEditing(bool discard) override;

private:
    int m_index = -1;
    std::unique_ptr<CPlPart> m_object;
    std::unique_ptr<CPlPart> m_finished;
};

// The attachments mode without its panel, for a core that has no editors layer above it:
// the attachment list is edited in place and discarding puts it back.
class CPlPlainAttachmentEditor : public IPlAttachmentEditorMode {
public:
    explicit CPlPlainAttachmentEditor(CPlAppCore& core);
    // False when the mode runs already.
    bool Start() override;
    // Records nothing (the list has no undo) but counts as a change.
    void RecordUndo(bool arm) override;
    bool EndEditing(bool discard) override;
};

// The viewpoints mode without tools, for a core that has no editors layer above it: it
// edits the core's project in place with undo of its own.
class CPlPlainViewpointsEditor : public IPlViewpointsEditorMode {
public:
    explicit CPlPlainViewpointsEditor(CPlAppCore& core);
    // False when the mode runs already.
    bool Start() override;
    void AddViewpoint(const CPlViewpoint& viewpoint) override;
    void RecordUndo(bool arm) override;
    int Undo() override;
    int Redo() override;
    bool EndEditing(bool discard) override;
};
