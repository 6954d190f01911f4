#pragma once
// The plan editor's side of the messages it exchanges with the 3D viewer: the command
// numbers, the conversion of the viewpoint record the viewer sends into a project
// viewpoint, and the link that listens for the viewer and hands its messages to the
// user-interface thread.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/viewpoints.h"
#include "foundation/string_w.h"
#include "platform/link_commands.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "platform/shell_open.h"

class CPlProject;
class QSocketNotifier;

// The link's commands (platform/link_commands.h) by the editor's names.
enum EPlViewerCommand : std::uint32_t {
    kPlViewerStarted = platform::kLinkStarted,
    kPlViewerRefreshRequest = platform::kLinkRefreshRequest,
    kPlViewerReload = platform::kLinkReload,
    kPlViewerNewViewpoint = platform::kLinkNewViewpoint,
    kPlViewerClose = platform::kLinkClose,
    kPlViewerReloadKeepCamera = platform::kLinkReloadKeepCamera,
};

// The answer of a message the editor took.
constexpr std::uint32_t kPlViewerMessageTaken = platform::kLinkMessageTaken;

// The viewpoint record the viewer sends (metres, y up) as a viewpoint of the project: plan
// position, floor and height above that floor, heading and pitch in degrees; the name
// from UTF-8. avatarCm: the "3DAvatarHeight" setting.
CPlViewpoint ViewpointFromViewer(const platform::SLinkViewpoint& record, const CPlProject& project, double avatarCm);

// The names of the scene files in the private temporary folder and of the prototype
// libraries in the program folder, for the own viewer (variant 0) and the other targets.
const char16_t* ExploreSceneFileName(int variant);
const char16_t* ExploreLibraryFileName(int variant);

// The viewer program: "mirscope" beside the editor's own executable (executableFolder,
// with or without its closing "/"); where there is none, as when the editor runs from
// its build folder, the viewer that was built with it (builtViewer), when that exists.
CPlStringW ViewerProgramPath(const CPlStringW& executableFolder, const CPlStringW& builtViewer);
// ViewerProgramPath for this process: its executable's folder and, when it runs from its
// build folder, the viewer of that build.
CPlStringW ViewerProgram();

// The viewer's argument vector: the viewer program, the scene, the editor's token as
// "0x%08X", the language file's name and "1" when the scene ends with the standard top
// views, else "0".
std::vector<CPlStringW> ViewerCommandLine(const CPlStringW& viewerProgram, const CPlStringW& scenePath,
                                          std::uint32_t editorToken, const CPlStringW& languageFile,
                                          bool includeTopViews);

// The editor's endpoint, served from the event loop: every peer that connects is read
// as its bytes arrive and answered when its message is whole, each with a deadline of its
// own, so that no peer, stalled or malformed, ever holds up painting or input. Messages
// run through the handler on the user-interface thread.
class TPlViewerLink : public QObject {
public:
    using Handler = std::function<std::uint32_t(const platform::SEndpointMessage&)>;

    explicit TPlViewerLink(Handler handler, QObject* parent = nullptr);
    ~TPlViewerLink() override;

    // False when the endpoint cannot listen; the editor then runs without the link.
    bool Start();
    // The editor's token for the viewer's command line; 0 before Start.
    std::uint32_t Token() const { return m_endpoint.Token(); }
    // Peers connected and not yet answered or dropped.
    int OpenPeers() const { return m_openPeers; }

    // A viewer started with this link's token: the editor's end waits for it.
    void WatchViewer(std::shared_ptr<platform::ChildProcess> viewer);
    // Stops listening: a viewer that has not yet told its token finds the editor gone.
    void Close();
    // Waits, at most timeoutMs in all, until every watched viewer has ended; false when
    // one still runs.
    bool WaitForViewers(int timeoutMs);

private:
    friend class TPlViewerPeer;
    // Takes every peer that waits on the endpoint.
    void AcceptWaiting();

    Handler m_handler;
    platform::MessageEndpoint m_endpoint;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_openPeers = 0;
    std::vector<std::shared_ptr<platform::ChildProcess>> m_viewers;
};
