// The message link between the plan editor and the 3D viewer. Each program listens on
// a Unix-domain socket in a private folder; the socket's name is a 32-bit token written
// "0x%08X", which stands for the program's window on the command line. A message is a
// 32-bit command, a 32-bit payload length and the payload (numbers little-endian); the
// sender gets a 32-bit answer. Only peers of the same user are served, lengths are
// checked before anything is read, and every wait has a time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

// The longest payload either side sends or accepts.
constexpr std::uint32_t MaxMessagePayload = 64 * 1024;

// $XDG_RUNTIME_DIR/mirvale, else "mirvale-<uid>" in the temporary folder; made 0700
// when missing. Empty when the folder cannot be made or is not a private folder of
// this user (another owner, access for others, a symbolic link).
std::string MessageEndpointFolder();

// "0x" and eight upper-case hexadecimal digits.
std::string FormatEndpointToken(std::uint32_t token);
// The inverse; none for anything but "0x"/"0X" and one to eight hexadecimal digits.
std::optional<std::uint32_t> ParseEndpointToken(std::string_view text);

struct SEndpointMessage {
    std::uint32_t Command = 0;
    std::string Payload;
};

// The fixed head of a message: the command and the payload length.
constexpr std::size_t EndpointFrameHeadSize = 8;

struct SEndpointFrameHead {
    std::uint32_t Command = 0;
    std::uint32_t Length = 0;
};

// The head of a frame from its first eight bytes; none when fewer bytes are given or the
// length passes MaxMessagePayload (such a frame is dropped without reading further).
std::optional<SEndpointFrameHead> DecodeEndpointFrameHead(std::string_view bytes);
// A whole frame (head and exactly the payload it announces); none for anything else.
std::optional<SEndpointMessage> DecodeEndpointFrame(std::string_view bytes);
// The frame of a message; empty for a payload beyond MaxMessagePayload.
std::string EncodeEndpointFrame(std::uint32_t command, std::string_view payload);

enum class ServeResult {
    Served,  // a message was read, handled and answered
    NoPeer,  // nobody connected within the time, or the peer closed without a byte
    WrongUser,  // the peer runs as another user: dropped unread
    BadFrame,  // a length beyond the limit, or the peer closed mid-message
    TimedOut,  // the peer did not finish its message (or take the answer) in time
    Failed,  // the endpoint is not listening or the system refused
};

// How far one step of serving a peer got.
enum class PeerStep {
    NeedMore,  // the peer has not sent (or taken) everything yet: wait for its descriptor
    Complete,  // the whole message has arrived, or the whole answer has gone
    Silent,  // the peer closed before its first byte: it only asked whether this endpoint
             // lives (as a program starting in the same folder does), nothing is wrong
    Broken,  // a length beyond the limit, or the peer closed mid-message
    Failed,  // the system refused
};

// What an event loop watches a peer's descriptor for after a step.
enum class PeerWait {
    Readable,
    Writable,
    Finished,  // the peer is done with: its Outcome() tells how
};

// One accepted peer, served a piece at a time without ever waiting: an event loop watches
// its descriptor and calls the steps when it is ready, and ends the peer at its deadline.
class EndpointPeer {
public:
    explicit EndpointPeer(int fd);
    ~EndpointPeer();
    EndpointPeer(const EndpointPeer&) = delete;
    EndpointPeer& operator=(const EndpointPeer&) = delete;

    int Handle() const { return m_fd; }
    // Takes what has arrived; Complete once the frame is whole (then Message() holds it).
    PeerStep ReadAvailable();
    const SEndpointMessage& Message() const { return m_message; }
    // The answer to send; SendPending sends as much as the socket takes now and says
    // NeedMore while some is left for when the descriptor is writable.
    void SetAnswer(std::uint32_t answer);
    PeerStep SendPending();

    // The steps above as far as the descriptor allows now: reads what has arrived, answers
    // the whole message with the handler's result (the handler runs once, and may run an
    // event loop of its own) and sends what the socket takes.
    PeerWait Advance(const std::function<std::uint32_t(const SEndpointMessage&)>& handler);
    // Once Finished: Served, NoPeer (it closed before its first byte), BadFrame or Failed.
    ServeResult Outcome() const { return m_outcome; }

private:
    PeerWait Finish(ServeResult outcome);

    int m_fd;
    std::string m_received;
    std::size_t m_expected = EndpointFrameHeadSize;
    bool m_headRead = false;
    SEndpointMessage m_message;
    std::string m_answer;
    std::size_t m_answerSent = 0;
    bool m_answered = false;
    ServeResult m_outcome = ServeResult::Failed;
};

class MessageEndpoint {
public:
    // acceptedUser: the user whose peers are served, this process's own by default.
    explicit MessageEndpoint(uid_t acceptedUser = ::geteuid());
    ~MessageEndpoint();
    MessageEndpoint(const MessageEndpoint&) = delete;
    MessageEndpoint& operator=(const MessageEndpoint&) = delete;

    // Starts listening under a fresh random token in MessageEndpointFolder(); socket
    // files left behind by programs that are gone (nothing answers on them) are
    // removed first. The socket goes with Close, and with the process when
    // RemoveNotedFilesOnTermination is in force. False when it cannot listen.
    bool Listen();
    void Close();
    bool IsListening() const { return m_fd >= 0; }
    std::uint32_t Token() const { return m_token; }
    // The listening descriptor, readable when a peer waits: for an event loop's notifier.
    int Handle() const { return m_fd; }

    // Takes one waiting peer (waiting at most timeoutMs for one), reads its message within
    // timeoutMs, answers it with the handler's result and closes the connection.
    ServeResult ServeOne(const std::function<std::uint32_t(const SEndpointMessage&)>& handler, int timeoutMs);
    // Takes one waiting peer without waiting; null when none waits (why: NoPeer), it runs
    // as another user (WrongUser: dropped unread) or the system refused (Failed).
    std::unique_ptr<EndpointPeer> AcceptPeer(ServeResult& why);

private:
    uid_t m_acceptedUser;
    int m_fd = -1;
    std::uint32_t m_token = 0;
    std::string m_path;
    int m_terminationSlot = -1;
};

// Removes the endpoint sockets in the folder that nothing answers on and that are older
// than the age (a younger one may belong to a program between bind and listen).
void RemoveStaleEndpointSockets(const std::string& folder, int minimumAgeSeconds);

enum class SendResult {
    Answered,  // the answer came
    NoEndpoint,  // nothing listens under the token (never made, or its program is gone)
    WrongUser,  // the endpoint runs as another user: nothing was sent
    TimedOut,  // the peer took the connection but no answer came in time
    Failed,  // the payload is too long, no private folder, or the system refused
};

struct SEndpointAnswer {
    SendResult Result = SendResult::Failed;
    std::uint32_t Answer = 0;  // only when Answered
};

// Sends the message to the endpoint the token names and tells what became of it.
SEndpointAnswer SendEndpointMessageTo(std::uint32_t token, std::uint32_t command, std::string_view payload,
                                      int timeoutMs);

// Who listens under the token: Answered with the listening process's id, or why not
// (NoEndpoint when nothing listens there any more, WrongUser, Failed). Nothing is sent:
// the endpoint sees a peer that closes before its first byte.
struct SEndpointOwner {
    SendResult Result = SendResult::Failed;
    pid_t Pid = 0;  // only when Answered
};
SEndpointOwner EndpointOwner(std::uint32_t token, int timeoutMs);

// Sends the message to the endpoint the token names and gives its answer; none when
// there is no such endpoint, it runs as another user, the payload is too long or the
// answer does not come within timeoutMs.
std::optional<std::uint32_t> SendEndpointMessage(std::uint32_t token, std::uint32_t command, std::string_view payload,
                                                 int timeoutMs);

}  // namespace platform
