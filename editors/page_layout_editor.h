#pragma once
// The page layout editing mode: a header/footer layout (a project file whose Width and
// Height are the paper, whose first page area marks where the plan goes and whose other
// objects print on every page) is edited with the ordinary plan tools. The mode parks
// the user's project in its working copy, puts the layout into the core's project and,
// at the end, saves the layout on accept and brings the user's project back always.

#include "core/page_layout_mode.h"
#include "foundation/string_w.h"

class CPlPageLayoutEditor : public IPlPageLayoutEditorMode {
public:
    explicit CPlPageLayoutEditor(CPlAppCore& core);

    bool StartEditing(const CPlStringW& layoutFile, const SPlPageMetrics& metrics) override;
    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    // Esc leaves discarding (after asking when changed), Ctrl+Enter accepting.
    bool OnCommandKey(int key, int shift) override;
    // True when the paper size changed with the step.
    int Undo() override;
    int Redo() override;
    void RecordUndo(bool arm) override;
    // On accept the layout is saved first; a failed save is reported and the mode stays
    // (false).
    bool EndEditing(bool discard) override;
    CPlStringW GetName() override;

    const CPlStringW& LayoutFile() const { return m_layoutFile; }
    double UnitsPerPixel() const { return m_unitsPerPixel; }

private:
    int Restore(bool redo);

    CPlStringW m_layoutFile;
    double m_unitsPerPixel = 0.0;
};

// Makes every core made afterwards use this mode.
void InstallPageLayoutEditor();
