#pragma once
// The page layout editing mode as the core drives it. The mode lives in the editors
// layer above the core, which registers its maker at start-up; until one is registered
// the core makes the plain mode of editing_modes.h, which edits a copy of the project.

#include <memory>

#include "core/special_editor.h"
#include "foundation/string_w.h"

class CPlAppCore;

// The printer's page as the print dialog read it, in printer pixels.
struct SPlPageMetrics {
    int pageWidth = 0;
    int pageHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
    int unprintableRight = 0;
    int unprintableBottom = 0;
};

class IPlPageLayoutEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // Puts the layout file into the core's project for the length of the mode; true
    // when the mode runs (also when it ran already).
    virtual bool StartEditing(const CPlStringW& layoutFile, const SPlPageMetrics& metrics) = 0;
};

using PlPageLayoutEditorMaker = std::unique_ptr<IPlPageLayoutEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their page layout mode with the maker (null: the plain mode).
void RegisterPageLayoutEditorMaker(PlPageLayoutEditorMaker maker);
std::unique_ptr<IPlPageLayoutEditorMode> MakePageLayoutEditorMode(CPlAppCore& core);
