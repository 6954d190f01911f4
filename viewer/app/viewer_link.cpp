#include "viewer/app/viewer_link.h"

#include "platform/shell_open.h"

#include <QSocketNotifier>
#include <QTimer>

#include <iostream>
#include <unistd.h>

namespace {

const char* ServeProblem(platform::ServeResult result)
{
    switch (result) {
    case platform::ServeResult::WrongUser: return "a program of another user";
    case platform::ServeResult::BadFrame: return "a message that does not fit its length";
    case platform::ServeResult::TimedOut: return "a message that did not arrive in time";
    case platform::ServeResult::Failed: return "a connection the system refused";
    default: return nullptr;
    }
}

}  // namespace

// One connected peer: its descriptor is watched by the event loop, never waited on, so a
// peer that stalls holds up neither the window nor the editor's next message; it is
// dropped at its deadline whatever it has sent by then.
class TViewerPeer : public QObject {
public:
    TViewerPeer(TViewerLink* link, std::unique_ptr<platform::EndpointPeer> peer)
        : QObject(link), m_link(link), m_peer(std::move(peer)), m_reading(m_peer->Handle(), QSocketNotifier::Read),
          m_writing(m_peer->Handle(), QSocketNotifier::Write)
    {
        ++m_link->m_openPeers;
        m_writing.setEnabled(false);
        connect(&m_reading, &QSocketNotifier::activated, this, [this] { Step(); });
        connect(&m_writing, &QSocketNotifier::activated, this, [this] { Step(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { End(platform::ServeResult::TimedOut); });
        m_deadline.start(MessageTimeoutMs);
        Step();  // bytes that came with the connection are not announced again
    }

private:
    void Step()
    {
        // Only queued here: the editor has its answer before a command runs.
        const platform::PeerWait wait = m_peer->Advance([this](const platform::SEndpointMessage& message) {
            m_link->TakeMessage(message);
            return 0u;
        });
        m_reading.setEnabled(wait == platform::PeerWait::Readable);
        m_writing.setEnabled(wait == platform::PeerWait::Writable);
        if (wait == platform::PeerWait::Finished)
            End(m_peer->Outcome());
    }

    void End(platform::ServeResult outcome)
    {
        m_reading.setEnabled(false);
        m_writing.setEnabled(false);
        m_deadline.stop();
        --m_link->m_openPeers;
        deleteLater();
        if (const char* problem = ServeProblem(outcome))
            m_link->Log(std::string("Dropped ") + problem);
        m_link->RunWaitingCommands();
    }

    TViewerLink* m_link;
    std::unique_ptr<platform::EndpointPeer> m_peer;
    QSocketNotifier m_reading;
    QSocketNotifier m_writing;
    QTimer m_deadline;
};

std::int32_t NavigationCode(TNavigationType type)
{
    switch (type) {
    case ntWalk: return 1;
    case ntTurntable: return 2;
    default: return 0;
    }
}

TViewerLink::TViewerLink(std::uint32_t editorToken, QObject* parent) : QObject(parent), m_editorToken(editorToken) { }

TViewerLink::~TViewerLink()
{
    m_editorProcessNotifier.reset();
    if (m_editorProcess >= 0)
        ::close(m_editorProcess);
}

bool TViewerLink::Start()
{
    if (m_endpoint.IsListening())
        return true;
    if (!m_endpoint.Listen()) {
        Log("Cannot listen for the plan editor's messages");
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_endpoint.Handle(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
    return true;
}

void TViewerLink::SendStarted()
{
    if (m_editorToken == 0)
        return;
    platform::SendEndpointMessageTo(m_editorToken, vcStarted, platform::EncodeTokenPayload(Token()), MessageTimeoutMs);
}

TRefreshAnswer TViewerLink::RequestRefresh()
{
    if (m_editorToken == 0)
        return TRefreshAnswer::NoEditor;
    const platform::SEndpointAnswer answer =
        platform::SendEndpointMessageTo(m_editorToken, vcRefreshRequest, {}, RefreshTimeoutMs);
    switch (answer.Result) {
    case platform::SendResult::Answered:
        return answer.Answer == RefreshTaken ? TRefreshAnswer::Taken : TRefreshAnswer::Refused;
    case platform::SendResult::NoEndpoint:
        // The editor has gone: from now on the viewer refreshes by itself.
        m_editorToken = 0;
        return TRefreshAnswer::NoEditor;
    case platform::SendResult::TimedOut:
        Log("The plan editor did not answer the refresh in time");
        return TRefreshAnswer::Refused;
    default: Log("The refresh request could not be sent to the plan editor"); return TRefreshAnswer::Refused;
    }
}

void TViewerLink::SendViewpoint(const platform::SLinkViewpoint& viewpoint)
{
    if (m_editorToken == 0)
        return;
    platform::SendEndpointMessageTo(m_editorToken, vcNewViewpoint, platform::EncodeLinkViewpoint(viewpoint),
                                    MessageTimeoutMs);
}

bool TViewerLink::WatchEditor()
{
    if (m_editorToken == 0 || m_editorGone || m_editorProcess >= 0 || m_editorPoll)
        return !m_editorGone;
    const platform::SEndpointOwner owner = platform::EndpointOwner(m_editorToken, MessageTimeoutMs);
    if (owner.Result == platform::SendResult::NoEndpoint) {
        m_editorGone = true;
        return false;
    }
    // Connected, its process is known: its end is announced by the system. (A busy editor
    // that did not take the connection in time is still there.)
    if (owner.Result == platform::SendResult::Answered)
        m_editorProcess = platform::OpenProcessEndWatch(owner.Pid);
    if (m_editorProcess >= 0) {
        m_editorProcessNotifier = std::make_unique<QSocketNotifier>(m_editorProcess, QSocketNotifier::Read);
        connect(m_editorProcessNotifier.get(), &QSocketNotifier::activated, this, [this] { EditorHasGone(); });
    } else {
        m_editorPoll = std::make_unique<QTimer>();
        connect(m_editorPoll.get(), &QTimer::timeout, this, [this] {
            if (platform::EndpointOwner(m_editorToken, MessageTimeoutMs).Result == platform::SendResult::NoEndpoint)
                EditorHasGone();
        });
        m_editorPoll->start(EditorPollMs);
    }
    return true;
}

void TViewerLink::EditorHasGone()
{
    if (m_editorGone)
        return;
    m_editorGone = true;
    if (m_editorProcessNotifier)
        m_editorProcessNotifier->setEnabled(false);
    if (m_editorPoll)
        m_editorPoll->stop();
    if (OnEditorGone)
        OnEditorGone();
}

bool TViewerLink::TakeMessage(const platform::SEndpointMessage& message)
{
    if (m_editorToken == 0)
        return false;
    const std::optional<std::uint32_t> sender = platform::DecodeTokenPayload(message.Payload);
    if (!sender || *sender != m_editorToken) {
        Log("A message not from the plan editor was ignored");
        return false;
    }
    if (message.Command != vcReload && message.Command != vcClose && message.Command != vcReloadKeepCamera)
        return false;
    m_waiting.push_back(static_cast<TViewerCommand>(message.Command));
    return true;
}

void TViewerLink::RunWaitingCommands()
{
    // A command's own reload processes window events, which may bring the next message.
    if (m_running)
        return;
    m_running = true;
    while (!m_waiting.empty() && !(Busy && Busy())) {
        const TViewerCommand command = m_waiting.front();
        m_waiting.pop_front();
        if (OnCommand)
            OnCommand(command);
    }
    m_running = false;
}

void TViewerLink::AcceptWaiting()
{
    for (;;) {
        platform::ServeResult why = platform::ServeResult::Failed;
        if (std::unique_ptr<platform::EndpointPeer> peer = m_endpoint.AcceptPeer(why)) {
            new TViewerPeer(this, std::move(peer));
        } else if (why == platform::ServeResult::WrongUser) {
            Log(std::string("Dropped ") + ServeProblem(why));  // dropped unread; the next may wait
        } else {
            return;
        }
    }
}

platform::ServeResult TViewerLink::ServeWaiting(int timeoutMs)
{
    // The editor has its answer before the command runs: a reload takes its time.
    const platform::ServeResult result = m_endpoint.ServeOne(
        [this](const platform::SEndpointMessage& message) {
            TakeMessage(message);
            return 0u;
        },
        timeoutMs);
    if (const char* problem = ServeProblem(result))
        Log(std::string("Dropped ") + problem);
    RunWaitingCommands();
    return result;
}

void TViewerLink::Log(const std::string& line)
{
    if (OnLog)
        OnLog(line);
    else
        std::cerr << "mirscope: " << line << "\n";
}
