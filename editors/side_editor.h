#pragma once
// The side view mode: the selected objects of the current floor seen from one edge of the
// plan, their height upright, moved and sized with the core's ordinary tools. The
// untouched project waits in the working copy while the core's project is a scratch side
// view: its current floor holds converted copies of the chosen objects inside a frame of
// four walls as tall as the floor's walls. Leaving puts the project back and, on accept,
// merges the edited copies into it.

#include <cstdint>
#include <vector>

#include "core/side_editor_mode.h"

class CPlPart;

class CPlSideEditor : public IPlSideEditorMode {
public:
    explicit CPlSideEditor(CPlAppCore& core);

    bool Start(int side) override;
    int Side() const override { return m_side; }
    // Unless discarding, the edits are merged into the saved plan; the saved plan then
    // becomes the core's project again.
    bool EndEditing(bool discard) override;

    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    // Esc and Ctrl+Enter leave the mode while no tool is at work; G, L and R are swallowed.
    bool OnCommandKey(int key, int shift) override;
    CPlStringW GetName() override;

    void RecordUndo(bool arm) override;
    // True when the drawing extent changed; nothing happens unless there is a step.
    int Undo() override;
    int Redo() override;

    void ConvertPartsToSide(bool invalidate, bool withoutOffset) override;
    void ConvertPartsToPlan(bool invalidate, bool withoutOffset) override;
    void PartSideViewToPlan(CPlPart& part) const override;
    void RestoreSourceSubParts(CPlPart& part) const override;

    double HorizontalOffset() const { return m_horizontalOffset; }
    double ReferenceHeight() const { return m_referenceHeight; }

private:
    int Restore(bool redo);
    // The edited copies written into the saved plan.
    void MergeIntoSavedPlan();

    int32_t m_side = 0;
    double m_horizontalOffset = 0.0;
    double m_referenceHeight = -1.0;
    // Per object of the saved floor: a copy of it is in the side view.
    std::vector<bool> m_linked;
};

// Cores made afterwards get this side mode.
void InstallSideEditor();
