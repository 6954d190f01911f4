#include "viewer/app/viewer_link.h"

#include <QSocketNotifier>

#include <iostream>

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

std::int32_t NavigationCode(TNavigationType type)
{
    switch (type) {
        case ntWalk: return 1;
        case ntTurntable: return 2;
        default: return 0;
    }
}

TViewerLink::TViewerLink(std::uint32_t editorToken, QObject* parent) : QObject(parent), m_editorToken(editorToken) {}

TViewerLink::~TViewerLink() = default;

bool TViewerLink::Start()
{
    if (m_endpoint.IsListening()) return true;
    if (!m_endpoint.Listen()) {
        Log("Cannot listen for the plan editor's messages");
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_endpoint.Handle(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { ServeWaiting(MessageTimeoutMs); });
    return true;
}

void TViewerLink::SendStarted()
{
    if (m_editorToken == 0) return;
    platform::SendEndpointMessageTo(m_editorToken, vcStarted, platform::EncodeTokenPayload(Token()), MessageTimeoutMs);
}

TRefreshAnswer TViewerLink::RequestRefresh()
{
    if (m_editorToken == 0) return TRefreshAnswer::NoEditor;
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
        default:
            Log("The refresh request could not be sent to the plan editor");
            return TRefreshAnswer::Refused;
    }
}

void TViewerLink::SendViewpoint(const platform::SLinkViewpoint& viewpoint)
{
    if (m_editorToken == 0) return;
    platform::SendEndpointMessageTo(m_editorToken, vcNewViewpoint, platform::EncodeLinkViewpoint(viewpoint),
                                    MessageTimeoutMs);
}

bool TViewerLink::TakeMessage(const platform::SEndpointMessage& message)
{
    if (m_editorToken == 0) return false;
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
    if (m_running) return;
    m_running = true;
    while (!m_waiting.empty() && !(Busy && Busy())) {
        const TViewerCommand command = m_waiting.front();
        m_waiting.pop_front();
        if (OnCommand) OnCommand(command);
    }
    m_running = false;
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
    if (const char* problem = ServeProblem(result)) Log(std::string("Dropped ") + problem);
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
