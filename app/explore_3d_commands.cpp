// Explore in 3D: the scene written into the private temporary folder and handed to the
// program's own viewer (started, or told to reload when it runs), the in-window view, a
// program the desktop opens VRML files with, or the web browser; and the close message
// to the viewer when the editor ends.

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

#include "app/app_helper_vcl.h"
#include "app/explore_3d_setup_form.h"
#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/view_3d_form.h"
#include "app/viewer_messages.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "output/explore_setup.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "platform/private_temp.h"
#include "platform/shell_open.h"
#include "foundation/file_helpers.h"

namespace {

// The help topic that tells how to get a VRML viewer.
constexpr int kHelpContextExplore3D = 10;
// How long the editor waits for the viewer to take a message, as a window would for a
// synchronous message to another program.
constexpr int kViewerMessageTimeoutMs = 2000;
// How long a closing editor keeps the scene for its viewer: enough for a viewer that has
// just been told to close to finish reading it, or for one still starting to find the
// editor gone; short enough that leaving the editor never seems to hang.
constexpr int kViewerEndWaitMs = 5000;

CPlStringW FileUrl(const CPlStringW& path)
{
    return PlText(QUrl::fromLocalFile(QtText(path)).toString(QUrl::FullyEncoded));
}

}  // namespace

void TForm1::CreateExploreCommands()
{
    QMenu* view = Menu(EPlMenu::View1);
    view->addSeparator();
    AddCommand(view, EPlAction::ExploreIn3DDirect, QStringLiteral("Explore in 3D"),
               [this] { ToolButton3DDirectClick(); });
    AddCommand(view, EPlAction::Explorein3D1, QStringLiteral("Explore in 3D - Setup..."),
               [this] { Explorein3D1Click(); });
}

bool TForm1::WriteExploreScene(CPlStringW& scenePath, int variant)
{
    const std::string folder = platform::PrivateTempFolder();
    if (folder.empty())
        return false;
    scenePath = Utf8ToWide(folder.c_str()) + ExploreSceneFileName(variant);
    const CPlStringW library = FileUrl(FileInAnyCase(m_core->m_programFolder, ExploreLibraryFileName(variant)));
    return m_core->ExportVrmlScene(scenePath, library, variant == 0 ? 0 : 1, true, CPlStringW());
}

std::vector<CPlStringW> Utf8Arguments(const std::vector<std::string>& arguments)
{
    std::vector<CPlStringW> wide;
    for (const std::string& argument : arguments)
        wide.push_back(Utf8ToWide(argument.c_str()));
    return wide;
}

bool TForm1::StartProgram(const std::vector<CPlStringW>& arguments)
{
    if (startProcess)
        return startProcess(arguments);
    std::vector<std::string> argv;
    for (const CPlStringW& argument : arguments)
        argv.push_back(WideToUtf8(argument));
    return platform::SpawnDetached(argv) > 0;
}

bool TForm1::StartViewer(const std::vector<CPlStringW>& arguments)
{
    if (startProcess || m_viewerLink == nullptr)
        return StartProgram(arguments);
    std::vector<std::string> argv;
    for (const CPlStringW& argument : arguments)
        argv.push_back(WideToUtf8(argument));
    std::shared_ptr<platform::ChildProcess> viewer = platform::SpawnChild(argv);
    if (viewer == nullptr)
        return false;
    m_viewerLink->WatchViewer(std::move(viewer));
    return true;
}

void TForm1::ShellOpenTarget(const CPlStringW& target)
{
    if (shellOpen)
        shellOpen(target);
    else
        m_helper->ShellOpen(target.CStr());
}

std::vector<std::string> TForm1::AssociatedProgram(const CPlStringW& file, const std::string& url,
                                                   const std::string& localPath)
{
    return associatedProgram ? associatedProgram(file, url, localPath) : DesktopProgramCommand(file, url, localPath);
}

bool TForm1::TellViewer(uint32_t command)
{
    if (ViewerWindow == 0)
        return false;
    // The editor's own token tells the viewer who sends (a socket names no sender window);
    // a viewer that no longer answers is gone.
    const std::uint32_t ownToken = m_viewerLink != nullptr ? m_viewerLink->Token() : 0;
    if (!platform::SendEndpointMessage(ViewerWindow, command, platform::EncodeTokenPayload(ownToken),
                                       kViewerMessageTimeoutMs)) {
        ViewerWindow = 0;
        return false;
    }
    return true;
}

void TForm1::ToolButton3DDirectClick()
{
    const int mode = CPlOptions::GetInstance()->Open3DViewMode;
    SPl3DViewerDetection detection;
    if (mode > 0) {
        TForm3DSetup* setup = Explore3DSetupForm();
        setup->DetectViewers();
        detection = setup->Detection();
        if (!detection.inWindow && !detection.outside) {
            RequestHelp(kHelpContextExplore3D);
            return;
        }
    }
    CPlStringW scene;
    // The exporter reports its own failures.
    if (!WriteExploreScene(scene, mode))
        return;

    if (mode == 0) {
        // The folder the project was loaded from: its working folder is a private folder
        // made new at every load, so the same project opened again would count as another.
        const CPlStringW folder = m_core->m_projectFileName.ExtractFolder();
        const bool sameFolder = folder == LastViewerProjectFolder;
        LastViewerProjectFolder = folder;
        if (TellViewer(sameFolder ? kPlViewerReloadKeepCamera : kPlViewerReload))
            return;
        const uint32_t token = m_viewerLink != nullptr ? m_viewerLink->Token() : 0;
        const std::vector<CPlStringW> arguments =
            ViewerCommandLine(ViewerProgram(), scene, token, CPlLocalize::GetInstance()->GetLanguageFileName(),
                              m_core->m_project.Viewpoints.IncludeStandardViews);
        if (StartViewer(arguments))
            return;
    }

    if (mode == 1 && detection.inWindow) {
        TForm3DView* view = View3DForm();
        if (view->isMinimized())
            view->showNormal();
        view->DestroyControl();
        view->LoadScene(scene);
        view->show();
        return;
    }
    if (mode == 1 && detection.outside) {
        TForm3DSetup* setup = Explore3DSetupForm();
        const bool hasProgram =
            setup->hasAssociatedProgram ? setup->hasAssociatedProgram(scene) : DesktopHasProgramFor(scene);
        if (hasProgram) {
            ShellOpenTarget(scene);
            return;
        }
    }
    // The web browser: the program that opens the program's own page, given the scene's
    // address.
    const std::string url = WideToUtf8(FileUrl(scene));
    const std::vector<std::string> browser =
        AssociatedProgram(FileInAnyCase(m_core->m_programFolder, u"Mirval.html"), url, std::string());
    if (!browser.empty() && StartProgram(Utf8Arguments(browser)))
        return;
    ShellOpenTarget(scene);
}

void TForm1::Explorein3D1Click()
{
    m_core->SetViewpointsEditorMode(true, false);
}

void TForm1::CloseViewer()
{
    if (ViewerWindow != 0)
        TellViewer(kPlViewerClose);
    ViewerWindow = 0;
    if (m_viewerLink == nullptr)
        return;
    // A viewer that has not told its token yet finds the link gone and closes by itself.
    // The scene stays until every viewer has gone: one may still be reading it.
    m_viewerLink->Close();
    m_viewerLink->WaitForViewers(kViewerEndWaitMs);
}
