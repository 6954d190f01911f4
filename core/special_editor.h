#pragma once
// The common base of the plan's special editing modes (walls, side view, polygon,
// attachments, 3D viewpoints, print page layout). While a mode is active the core offers
// it every command, text, shortcut, input event, paint pass, undo and redo before its own
// handling; the base answers neutrally, so that a mode overrides only what it handles.

#include <cstdint>
#include <memory>

#include "project/project.h"
#include "document/undo_manager.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlDC;

class IPlSpecialEditor {
public:
    // Not active; its working project is a new default project.
    explicit IPlSpecialEditor(CPlAppCore& core);
    virtual ~IPlSpecialEditor();
    IPlSpecialEditor(const IPlSpecialEditor&) = delete;
    IPlSpecialEditor& operator=(const IPlSpecialEditor&) = delete;

    // Commands, texts and shortcuts: true when the mode took the call.
    virtual bool ExecuteCommand(int command);
    // Which commands stay usable while the mode is active (the mode's own record).
    virtual bool IsCommandAllowed(int command);
    // The core takes the answer when it is true or useDefault was cleared.
    virtual bool IsCommandEnabled(int command, bool& useDefault);
    virtual bool GetCommandText(int command, CPlStringW& text, bool withShortcut);
    virtual bool GetCommandShortcut(int command, int& modifiers, int& key);

    // Input: true when the mode consumed the event. Unless overridden, a mode that passes
    // input through leaves it to the core, and one that does not swallows it.
    virtual bool OnMouseMove(int shift, double x, double y);
    virtual bool OnMouseDown(int button, int shift, double x, double y);
    virtual bool OnMouseUp(int button, int shift, double x, double y);
    virtual bool OnDoubleClick(double x, double y);
    // 1: the core decides the cursor.
    virtual int GetCursorKind(int shift, double x, double y);
    virtual bool OnCommandKey(int key, int shift);
    virtual bool OnKeyPress(char16_t character);
    virtual bool OnKeyUp(int key, int shift);
    virtual bool OnKeyDown(int key, int shift);
    virtual void PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY);
    // phase 0 after the paper, 1 after the rooms and the background picture, 2 after the walls.
    virtual void PaintBeforeObjects(CPlDC& dc, double zoom, int originX, int originY, const CPlIntRect& area,
                                    int paintFlags, int phase);
    virtual bool OnSelectRect(const CPlIntRect& rect);
    virtual int CancelAction(int flag);
    virtual void OnViewChanged();

    // The mode's own undo.
    virtual bool CanUndo();
    virtual bool CanRedo();
    virtual int Undo();
    virtual int Redo();
    virtual void RecordUndo(bool arm);

    // Ends the mode (an override does its own work first, then calls the base); true,
    // changing nothing, when the mode is not active.
    virtual bool EndEditing(bool discard);
    virtual bool IsActive();
    virtual bool IsModified(bool* modified = nullptr);
    // True unless the mode holds changes and the user answers No to losing them.
    virtual bool ConfirmDiscard();
    virtual CPlProject* GetWorkingProject();
    // The mode's name in the window caption; empty: none.
    virtual CPlStringW GetName();

    // Makes the mode the core's active one on the core's project; true, changing
    // nothing, when it is active already.
    bool BeginEditing();

protected:
    // The standard snapshot of modes that have undo: the target project while armed.
    void RecordTargetState(bool arm);
    // Makes a new undo manager over the target project.
    void CreateUndoManager();
    // The standard undo and redo of the target project: the snapshot comes back, armed.
    void RestoreTargetState(bool redo);
    // The standard end of a mode on the target: discarding puts the working copy back.
    bool EndOnTarget(bool discard);

    CPlAppCore& m_core;
    CPlProject* m_targetProject = nullptr;
    CPlProject m_workingProject;
    bool m_active = false;
    bool m_modified = false;
    std::unique_ptr<CPlUndoManager> m_undoManager;
    bool m_undoArmed = true;
    bool m_passThrough = true;
};

// The number of snapshots every mode's undo keeps.
constexpr uint32_t kPlEditorUndoLimit = 40;
