// The viewer's side of its messages with the plan editor. The viewer listens on its
// own endpoint (its token stands for its window) and knows the editor's token from the
// command line. It tells the editor that it has started (3, carrying its token), asks
// for a refresh (4, to be answered 401 once the scene file is rewritten) and hands over
// a new viewpoint (6). From the editor it takes reload (5), reload keeping the view (8)
// and close (7), each carrying the editor's token; a command of any other sender, or
// any other number, does nothing. While a tour or movie runs its loop the commands wait
// and run, in order, when it ends. A viewer that an editor started watches that editor and
// is told when it has gone, so that it never stays behind on its own.
#pragma once

#include "platform/link_commands.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "viewer/engine/cameras/camera.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

// The link's commands (platform/link_commands.h) by the viewer's names.
enum TViewerCommand : std::uint32_t {
    vcStarted = platform::kLinkStarted,
    vcRefreshRequest = platform::kLinkRefreshRequest,
    vcReload = platform::kLinkReload,
    vcNewViewpoint = platform::kLinkNewViewpoint,
    vcClose = platform::kLinkClose,
    vcReloadKeepCamera = platform::kLinkReloadKeepCamera,
};

// The answer of an editor that rewrote the scene file for a refresh.
constexpr std::uint32_t RefreshTaken = platform::kLinkMessageTaken;
// How long the editor may take to export the scene for a refresh.
constexpr int RefreshTimeoutMs = 10000;
// How long a message without such work may take.
constexpr int MessageTimeoutMs = 2000;
// How often the editor's endpoint is asked after where its process cannot be watched.
constexpr int EditorPollMs = 1000;

enum class TRefreshAnswer {
    Taken,  // the editor rewrote the file: reload it
    NoEditor,  // no editor (any more): reload the file as it is
    Refused,  // the editor answered something else, or not in time: leave the scene
};

// 1 walking, 2 examining (the viewer's examine is the turntable), 0 every other type.
std::int32_t NavigationCode(TNavigationType type);

class TViewerLink : public QObject {
public:
    // editorToken: the editor's endpoint token, 0 when there is none.
    explicit TViewerLink(std::uint32_t editorToken, QObject* parent = nullptr);
    ~TViewerLink() override;

    // Listens for the editor's commands; false when the endpoint cannot be made (the
    // viewer then takes no commands, but still sends its own).
    bool Start();
    std::uint32_t Token() const { return m_endpoint.Token(); }
    std::uint32_t EditorToken() const { return m_editorToken; }

    // 3, when there is an editor; the answer is ignored.
    void SendStarted();
    // 4; an editor found gone is forgotten (and NoEditor given).
    TRefreshAnswer RequestRefresh();
    // 6, when there is an editor; the answer is ignored.
    void SendViewpoint(const platform::SLinkViewpoint& viewpoint);

    // Watches the editor from now on, when there is one: OnEditorGone runs once, from the
    // event loop, when its process has ended (or, where its process cannot be watched,
    // when its endpoint has gone). False when it has gone already: nothing listens under
    // its token any more, as when it closed before this viewer got this far.
    bool WatchEditor();
    bool EditorGone() const { return m_editorGone; }
    std::function<void()> OnEditorGone;

    // What the window does on 5, 7 and 8.
    std::function<void(TViewerCommand command)> OnCommand;
    // True while a command must wait (a tour or movie loop runs).
    std::function<bool()> Busy;
    // One line about a message that was dropped (a default writes it to standard error).
    std::function<void(const std::string& line)> OnLog;

    // Queues a command of the editor; false for one of another sender or number. (The
    // answer to every message is 0: the viewer answers nothing of its own.)
    bool TakeMessage(const platform::SEndpointMessage& message);
    // Runs the commands that waited, oldest first (stopping should one make it busy again).
    void RunWaitingCommands();
    std::size_t WaitingCommands() const { return m_waiting.size(); }
    // Serves one waiting peer at once, waiting for it up to timeoutMs, then runs the
    // commands unless busy. (The window's event loop serves its peers side by side instead.)
    platform::ServeResult ServeWaiting(int timeoutMs);
    // Peers connected and not yet answered or dropped.
    int OpenPeers() const { return m_openPeers; }

private:
    friend class TViewerPeer;
    // Takes every peer that waits on the endpoint, each served as its bytes arrive.
    void AcceptWaiting();
    void Log(const std::string& line);
    void EditorHasGone();

    std::uint32_t m_editorToken;
    platform::MessageEndpoint m_endpoint;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The editor's process end (a descriptor that becomes readable), or the timer that
    // asks after its endpoint where the process cannot be watched.
    int m_editorProcess = -1;
    std::unique_ptr<QSocketNotifier> m_editorProcessNotifier;
    std::unique_ptr<QTimer> m_editorPoll;
    bool m_editorGone = false;
    std::deque<TViewerCommand> m_waiting;
    bool m_running = false;
    int m_openPeers = 0;
};
