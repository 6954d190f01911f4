#pragma once
// "Mirvale - 3D": the window that would show the exported scene inside an outside VRML
// browser control. No such control exists on this desktop, so the window never has one
// and reports itself unavailable; its placement and its tool bar stay as the main window
// expects them.

#include <QWidget>
#include <functional>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

class QToolBar;
class QAction;

class TForm3DView : public QWidget {
public:
    explicit TForm3DView(QWidget* parent = nullptr);

    // Tries to create the control once; true when there is one.
    bool IsAvailable();
    void CreateControl();
    void DestroyControl();
    void LoadScene(const CPlStringW& path);
    // The "View3DFormOptions" text; stores "View3DFormSize" when not maximised.
    CPlStringA SaveWindowState();
    void Localize();
    void BtnExportClick();
    void BtnRefreshClick();
    void BtnHelpClick();
    bool HasControl() const { return m_control != nullptr; }
    bool CreationTried() const { return m_creationTried; }
    // Set at construction from the stored options.
    bool StartMaximised = false;

    // Set by the main window.
    std::function<void()> exportWebPage;
    std::function<void()> refresh;
    std::function<void(int topic)> showHelp;

    QToolBar* ToolBar;
    QAction* BtnCapture;
    QAction* BtnExport;
    QAction* BtnRefresh;
    QAction* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_control = nullptr;
    bool m_creationTried = false;
    CPlStringW m_controlName;
};
