#pragma once
// The attachments mode as the core drives it. The mode itself lives in the editors layer
// above the core, which registers its maker at start-up; until one is registered (tools,
// tests of the core) the core makes the plain mode of editing_modes.h.

#include <memory>

#include "core/special_editor.h"

class CPlAppCore;

class IPlAttachmentEditorMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;

    // Enters the mode on the core's project; false when it did not start.
    virtual bool Start() = 0;
};

using PlAttachmentEditorMaker = std::unique_ptr<IPlAttachmentEditorMode> (*)(CPlAppCore& core);

// Cores made afterwards create their attachments mode with the maker (null: the plain mode).
void RegisterAttachmentEditorMaker(PlAttachmentEditorMaker maker);
std::unique_ptr<IPlAttachmentEditorMode> MakeAttachmentEditorMode(CPlAppCore& core);
