#pragma once
// Pictures pinned to the plan: the mode in which attachments are added, removed,
// ordered, captioned, placed and turned. Every edit goes straight into the project's
// attachment list; the list as it was at the start is kept and put back on discard. The
// mode has no undo. It fills the main window's attachment panel through IPlAttachmentPanel
// and draws each placed attachment of the current floor as a red pin.

#include <cstdint>
#include <memory>

#include "core/attachment_editor_mode.h"
#include "document/attachments.h"
#include "drawing/drawing_context.h"
#include "foundation/d_point.h"
#include "foundation/string_w.h"

class CPlBitmap;
class CPlPicBuf;

// The main window's attachment list: entries with a caption, a thumbnail and the index of
// their attachment as data; a Remove button.
class IPlAttachmentPanel {
public:
    virtual ~IPlAttachmentPanel() = default;
    // Empties the list and its thumbnails.
    virtual void ClearEntries() = 0;
    virtual void AddEntry(const CPlStringW& caption, int data, const CPlBitmap& thumbnail) = 0;
    // The data of the selected entry; -1 when none is selected.
    virtual int SelectedEntryData() = 0;
    // Selects the entry with that data; none when no entry has it.
    virtual void SelectEntryWithData(int data) = 0;
    virtual void SetRemoveEnabled(bool enabled) = 0;
};

// The size of the list's thumbnails.
constexpr int kPlAttachThumbWidth = 168;
constexpr int kPlAttachThumbHeight = 126;
// The pin's fill (a Windows RGB value).
constexpr uint32_t kPlAttachPinColour = 0x3746D7;

// Drag kinds of the mode.
constexpr int kPlAttachDragNone = 0;
constexpr int kPlAttachDragAnchor = 1;
constexpr int kPlAttachDragTurn = 2;

// The ten outline points of a pin at the screen point turned by the angle (degrees,
// clockwise from straight up), P0 .. P9 in whole pixels.
void AttachmentPinOutline(const CPlDPoint& screen, double angle, SPlWindowPoint (&points)[10]);
// A pin's path: from P9 straight to P0 .. P3, then Béziers over P4, P5 to P6 and over P7,
// P8 back to P9; stroked with the current pen and filled with the current brush.
void DrawAttachmentPin(CPlDC& dc, const CPlDPoint& screen, double angle);
// A picture framed and shadowed into a thumbnail of the size, its aspect kept.
void DrawAttachmentThumbnail(CPlDC& dc, CPlPicBuf& picture, int width, int height);

class CPlAttachmentEditor : public IPlAttachmentEditorMode {
public:
    explicit CPlAttachmentEditor(CPlAppCore& core);
    ~CPlAttachmentEditor() override;

    bool Start() override;
    bool EndEditing(bool discard) override;
    CPlStringW GetName() override;
    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    bool OnMouseDown(int button, int shift, double x, double y) override;
    bool OnMouseMove(int shift, double x, double y) override;
    bool OnMouseUp(int button, int shift, double x, double y) override;
    int GetCursorKind(int shift, double x, double y) override;
    bool OnCommandKey(int key, int shift) override;
    // Draws the pins after the plan's objects.
    void PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY) override;

    // The main window's panel (null: none; the mode then keeps no selection).
    void SetPanel(IPlAttachmentPanel* panel) { m_panel = panel; }

    // The first attachment of the current floor whose anchor (kind 1) or turning handle
    // (kind 2) is within 8 pixels of the point (pixels from the plan origin); -1 for none.
    int HitTest(double x, double y, int& kind) const;
    // Adds the picture file when it loads (copied into the project's folder); otherwise
    // tells the user and adds nothing.
    void AddFile(const CPlStringW& path);
    void RemoveSelected();
    // Puts the selected attachment's pin at the plan-view point on the current floor.
    void PlaceSelectedAt(double x, double y);
    // Stores an edited caption; the text becomes what the entry shows.
    void SetCaption(int index, CPlStringW& text);
    // Moves the attachment before (or, with after, behind) the target; -1: to the end.
    void MoveItem(int from, int to, bool after);
    void OnListSelectionChanged();
    void RefreshList();
    void ClearList();
    // Makes the thumbnail and adds the entry; false when the picture does not load.
    bool AddListEntry(const CPlAttachments::CPlAttachItem& item, const CPlStringW& caption, int index);
    int GetSelectedIndex() const;
    void SelectListEntry(int index);
    void UpdateRemoveButton();
    const CPlStringW& Placeholder() const { return m_placeholder; }

private:
    CPlAttachments& Items() const;
    bool OnCurrentFloor(const CPlAttachments::CPlAttachItem& item) const;

    IPlAttachmentPanel* m_panel = nullptr;
    CPlAttachments m_saved;
    CPlStringW m_placeholder;
    int32_t m_current = -1;
    bool m_dragging = false;
    CPlDPoint m_pressPoint;
    int32_t m_dragKind = kPlAttachDragNone;
    std::unique_ptr<CPlBitmap> m_thumbnail;
};

// Makes cores created afterwards use this mode.
void InstallAttachmentEditor();
