#pragma once
// The main window's list of attachments (AttachmentView) with its thumbnails
// (AttachImageList, 168 x 126): the attachments mode fills it and reads its selection;
// captions are edited in place, and an entry dragged within the list reorders the
// attachments, dragged onto the plan places its pin there.

#include <QIcon>
#include <QListWidget>
#include <QPoint>
#include <functional>
#include <vector>

#include "editors/attachment_editor.h"

class CPlAttachmentEditor;

class CPlAttachmentView : public QListWidget, public IPlAttachmentPanel {
public:
    explicit CPlAttachmentView(QWidget* parent = nullptr);

    // The mode whose list this is; null: none (the view then only shows what it holds).
    void SetEditor(CPlAttachmentEditor* editor) { m_editor = editor; }
    // The plan-view pixel under a screen point; false when the point is not on the plan.
    std::function<bool(const QPoint& global, double& x, double& y)> planPointAt;

    void ClearEntries() override;
    void AddEntry(const CPlStringW& caption, int data, const CPlBitmap& thumbnail) override;
    int SelectedEntryData() override;
    void SelectEntryWithData(int data) override;
    void SetRemoveEnabled(bool enabled) override;

    // Remove button's state as the mode last set it.
    std::function<void(bool)> removeEnabledChanged;
    // The image list: one picture per entry, in the order added.
    const std::vector<QIcon>& ImageList() const { return m_images; }

    // The drop of a dragged entry at a screen point: within the list it reorders, on the
    // plan it places the pin. Exposed for the window tests.
    void DropEntryAt(int from, const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CPlAttachmentEditor* m_editor = nullptr;
    std::vector<QIcon> m_images;
    bool m_filling = false;
    int m_pressedData = -1;
    QPoint m_pressPos;
    bool m_dragging = false;
};
