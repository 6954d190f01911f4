#include "platform/message_endpoint.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "platform/termination_cleanup.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : m_end(Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs)) { }
    // Milliseconds left, rounded up so that a wait never spins at zero before the end.
    int Remaining() const
    {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(m_end - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
    }

private:
    Clock::time_point m_end;
};

enum class TransferResult { Done, Closed, TimedOut, Failed };

// Waits for the descriptor to become ready for the events, within the deadline.
TransferResult WaitReady(int fd, short events, const Deadline& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, deadline.Remaining());
        if (ready > 0)
            return TransferResult::Done;
        if (ready == 0)
            return TransferResult::TimedOut;
        if (errno != EINTR)
            return TransferResult::Failed;
    }
}

TransferResult ReceiveExactly(int fd, char* buffer, std::size_t size, const Deadline& deadline)
{
    while (size > 0) {
        ssize_t got = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (got > 0) {
            buffer += got;
            size -= static_cast<std::size_t>(got);
            continue;
        }
        if (got == 0)
            return TransferResult::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return TransferResult::Failed;
        TransferResult wait = WaitReady(fd, POLLIN, deadline);
        if (wait != TransferResult::Done)
            return wait;
    }
    return TransferResult::Done;
}

TransferResult SendExactly(int fd, const char* data, std::size_t size, const Deadline& deadline)
{
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno == EPIPE || errno == ECONNRESET ? TransferResult::Closed : TransferResult::Failed;
        TransferResult wait = WaitReady(fd, POLLOUT, deadline);
        if (wait != TransferResult::Done)
            return wait;
    }
    return TransferResult::Done;
}

void PutUint32(char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint32_t GetUint32(const char* in)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}

std::optional<uid_t> PeerUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool MakeSocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

class SocketHolder {
public:
    explicit SocketHolder(int fd) : m_fd(fd) { }
    ~SocketHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHolder(const SocketHolder&) = delete;
    SocketHolder& operator=(const SocketHolder&) = delete;
    int Get() const { return m_fd; }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// True when something still answers on the socket file: it must not be replaced.
bool SomeoneListens(const sockaddr_un& address)
{
    SocketHolder probe(NewSocket());
    if (probe.Get() < 0)
        return true;
    int result = ::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return result == 0 || (errno != ECONNREFUSED && errno != ENOENT);
}

// Older than a program takes from bind to listen, by far.
constexpr int StaleSocketAgeSeconds = 10;

std::uint32_t RandomToken()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uint32_t token = 0;
    while (token == 0)
        token = static_cast<std::uint32_t>(generator());
    return token;
}

}  // namespace

std::optional<SEndpointFrameHead> DecodeEndpointFrameHead(std::string_view bytes)
{
    if (bytes.size() < EndpointFrameHeadSize)
        return std::nullopt;
    SEndpointFrameHead head;
    head.Command = GetUint32(bytes.data());
    head.Length = GetUint32(bytes.data() + 4);
    if (head.Length > MaxMessagePayload)
        return std::nullopt;
    return head;
}

std::optional<SEndpointMessage> DecodeEndpointFrame(std::string_view bytes)
{
    std::optional<SEndpointFrameHead> head = DecodeEndpointFrameHead(bytes);
    if (!head || bytes.size() - EndpointFrameHeadSize != head->Length)
        return std::nullopt;
    SEndpointMessage message;
    message.Command = head->Command;
    message.Payload.assign(bytes.substr(EndpointFrameHeadSize));
    return message;
}

std::string EncodeEndpointFrame(std::uint32_t command, std::string_view payload)
{
    if (payload.size() > MaxMessagePayload)
        return {};
    std::string frame(EndpointFrameHeadSize, '\0');
    PutUint32(frame.data(), command);
    PutUint32(frame.data() + 4, static_cast<std::uint32_t>(payload.size()));
    frame.append(payload);
    return frame;
}

std::string MessageEndpointFolder()
{
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        folder = std::string(runtime) + "/mirvale";
    } else {
        std::string temporary = TemporaryFolder();
        if (temporary.empty())
            return {};
        folder = temporary + "/mirvale-" + std::to_string(::geteuid());
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // In a shared temporary folder someone else may have made the name first.
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

std::string FormatEndpointToken(std::uint32_t token)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", token);
    return text;
}

std::optional<std::uint32_t> ParseEndpointToken(std::string_view text)
{
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

MessageEndpoint::MessageEndpoint(uid_t acceptedUser) : m_acceptedUser(acceptedUser) { }

MessageEndpoint::~MessageEndpoint()
{
    Close();
}

void RemoveStaleEndpointSockets(const std::string& folder, int minimumAgeSeconds)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!ParseEndpointToken(entry->d_name))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info { };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()
            || now - info.st_mtime < minimumAgeSeconds)
            continue;
        sockaddr_un address;
        if (MakeSocketAddress(path, address) && !SomeoneListens(address))
            ::unlink(path.c_str());
    }
    ::closedir(listing);
}

bool MessageEndpoint::Listen()
{
    Close();
    std::string folder = MessageEndpointFolder();
    if (folder.empty())
        return false;
    RemoveStaleEndpointSockets(folder, StaleSocketAgeSeconds);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint32_t token = RandomToken();
        std::string path = folder + "/" + FormatEndpointToken(token);
        sockaddr_un address;
        if (!MakeSocketAddress(path, address))
            return false;
        SocketHolder listening(NewSocket());
        if (listening.Get() < 0)
            return false;
        int bound = ::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (bound != 0 && errno == EADDRINUSE && !SomeoneListens(address)) {
            ::unlink(path.c_str());
            bound = ::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }
        if (bound != 0) {
            if (errno == EADDRINUSE)
                continue;
            return false;
        }
        if (::listen(listening.Get(), 16) != 0) {
            ::unlink(path.c_str());
            return false;
        }
        m_fd = listening.Release();
        m_token = token;
        m_path = path;
        m_terminationSlot = NoteFileToRemoveOnTermination(m_path);
        return true;
    }
    return false;
}

void MessageEndpoint::Close()
{
    if (m_fd < 0)
        return;
    ForgetFileToRemoveOnTermination(m_terminationSlot);
    m_terminationSlot = -1;
    ::close(m_fd);
    ::unlink(m_path.c_str());
    m_fd = -1;
    m_token = 0;
    m_path.clear();
}

EndpointPeer::EndpointPeer(int fd) : m_fd(fd) { }

EndpointPeer::~EndpointPeer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PeerStep EndpointPeer::ReadAvailable()
{
    for (;;) {
        if (m_received.size() == m_expected) {
            if (m_headRead) {
                m_message.Payload.assign(m_received, EndpointFrameHeadSize);
                return PeerStep::Complete;
            }
            // The length is checked before a byte of the payload is read.
            std::optional<SEndpointFrameHead> head = DecodeEndpointFrameHead(m_received);
            if (!head)
                return PeerStep::Broken;
            m_headRead = true;
            m_message.Command = head->Command;
            m_expected = EndpointFrameHeadSize + head->Length;
            continue;
        }
        char buffer[4096];
        const std::size_t wanted = std::min(sizeof buffer, m_expected - m_received.size());
        ssize_t got = ::recv(m_fd, buffer, wanted, MSG_DONTWAIT);
        if (got > 0) {
            m_received.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
            return m_received.empty() ? PeerStep::Silent : PeerStep::Broken;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? PeerStep::NeedMore : PeerStep::Failed;
    }
}

void EndpointPeer::SetAnswer(std::uint32_t answer)
{
    m_answer.assign(4, '\0');
    PutUint32(m_answer.data(), answer);
    m_answerSent = 0;
}

PeerStep EndpointPeer::SendPending()
{
    while (m_answerSent < m_answer.size()) {
        ssize_t sent =
            ::send(m_fd, m_answer.data() + m_answerSent, m_answer.size() - m_answerSent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            m_answerSent += static_cast<std::size_t>(sent);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return PeerStep::NeedMore;
        return errno == EPIPE || errno == ECONNRESET ? PeerStep::Broken : PeerStep::Failed;
    }
    return PeerStep::Complete;
}

PeerWait EndpointPeer::Finish(ServeResult outcome)
{
    m_outcome = outcome;
    return PeerWait::Finished;
}

PeerWait EndpointPeer::Advance(const std::function<std::uint32_t(const SEndpointMessage&)>& handler)
{
    if (!m_answered) {
        switch (ReadAvailable()) {
        case PeerStep::NeedMore: return PeerWait::Readable;
        case PeerStep::Complete: break;
        case PeerStep::Silent: return Finish(ServeResult::NoPeer);
        case PeerStep::Broken: return Finish(ServeResult::BadFrame);
        case PeerStep::Failed: return Finish(ServeResult::Failed);
        }
        m_answered = true;
        SetAnswer(handler(m_message));
    }
    switch (SendPending()) {
    case PeerStep::NeedMore: return PeerWait::Writable;
    case PeerStep::Complete: return Finish(ServeResult::Served);
    case PeerStep::Broken: return Finish(ServeResult::BadFrame);
    default: return Finish(ServeResult::Failed);
    }
}

std::unique_ptr<EndpointPeer> MessageEndpoint::AcceptPeer(ServeResult& why)
{
    why = ServeResult::Failed;
    if (m_fd < 0)
        return nullptr;
    int accepted;
    for (;;) {
        accepted = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (accepted >= 0)
            break;
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            why = ServeResult::NoPeer;
        return nullptr;
    }
    auto peer = std::make_unique<EndpointPeer>(accepted);
    std::optional<uid_t> user = PeerUser(accepted);
    if (!user || *user != m_acceptedUser) {
        why = ServeResult::WrongUser;
        return nullptr;
    }
    why = ServeResult::Served;
    return peer;
}

namespace {

// Repeats the step while it needs more, waiting for the peer within the deadline; none
// when the step completed, else why serving ends.
template <typename Step> std::optional<ServeResult> DriveStep(int fd, short events, const Deadline& deadline, Step step)
{
    for (;;) {
        switch (step()) {
        case PeerStep::Complete: return std::nullopt;
        case PeerStep::Silent: return ServeResult::NoPeer;
        case PeerStep::Broken: return ServeResult::BadFrame;
        case PeerStep::Failed: return ServeResult::Failed;
        case PeerStep::NeedMore: break;
        }
        TransferResult wait = WaitReady(fd, events, deadline);
        if (wait != TransferResult::Done)
            return wait == TransferResult::TimedOut ? ServeResult::TimedOut : ServeResult::Failed;
    }
}

}  // namespace

ServeResult MessageEndpoint::ServeOne(const std::function<std::uint32_t(const SEndpointMessage&)>& handler,
                                      int timeoutMs)
{
    Deadline deadline(timeoutMs);
    ServeResult why = ServeResult::Failed;
    std::unique_ptr<EndpointPeer> peer;
    while (!(peer = AcceptPeer(why)) && why == ServeResult::NoPeer) {
        TransferResult wait = WaitReady(m_fd, POLLIN, deadline);
        if (wait == TransferResult::TimedOut)
            return ServeResult::NoPeer;
        if (wait != TransferResult::Done)
            return ServeResult::Failed;
    }
    if (!peer)
        return why;
    const int fd = peer->Handle();
    if (std::optional<ServeResult> end = DriveStep(fd, POLLIN, deadline, [&] { return peer->ReadAvailable(); }))
        return *end;
    peer->SetAnswer(handler(peer->Message()));
    if (std::optional<ServeResult> end = DriveStep(fd, POLLOUT, deadline, [&] { return peer->SendPending(); }))
        return *end;
    return ServeResult::Served;
}

namespace {

// A connection to the endpoint the token names, made within the deadline and checked to
// belong to this user; Answered when it stands (link then holds it), else why not.
SendResult ConnectToEndpoint(std::uint32_t token, const Deadline& deadline, SocketHolder& link, ucred* owner)
{
    std::string folder = MessageEndpointFolder();
    sockaddr_un address;
    if (folder.empty() || !MakeSocketAddress(folder + "/" + FormatEndpointToken(token), address))
        return SendResult::Failed;
    SocketHolder socket(NewSocket());
    if (socket.Get() < 0)
        return SendResult::Failed;
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // No socket file, or one left behind by a program that is gone.
        if (errno == ENOENT || errno == ECONNREFUSED)
            return SendResult::NoEndpoint;
        // A full backlog makes a non-blocking local connect fail with EAGAIN: give up.
        if (errno != EINPROGRESS)
            return SendResult::Failed;
        if (WaitReady(socket.Get(), POLLOUT, deadline) != TransferResult::Done)
            return SendResult::TimedOut;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return SendResult::Failed;
        // The listener closed while the connection waited to be taken.
        if (error == ECONNREFUSED || error == ECONNRESET)
            return SendResult::NoEndpoint;
        if (error != 0)
            return SendResult::Failed;
    }
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket.Get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials
        || credentials.uid != ::geteuid())
        return SendResult::WrongUser;
    if (owner != nullptr)
        *owner = credentials;
    link.Reset(socket.Release());
    return SendResult::Answered;
}

}  // namespace

SEndpointOwner EndpointOwner(std::uint32_t token, int timeoutMs)
{
    SEndpointOwner outcome;
    SocketHolder link(-1);
    ucred credentials{};
    outcome.Result = ConnectToEndpoint(token, Deadline(timeoutMs), link, &credentials);
    if (outcome.Result == SendResult::Answered)
        outcome.Pid = credentials.pid;
    return outcome;
}

SEndpointAnswer SendEndpointMessageTo(std::uint32_t token, std::uint32_t command, std::string_view payload,
                                      int timeoutMs)
{
    SEndpointAnswer outcome;
    if (payload.size() > MaxMessagePayload)
        return outcome;
    Deadline deadline(timeoutMs);
    SocketHolder link(-1);
    outcome.Result = ConnectToEndpoint(token, deadline, link, nullptr);
    if (outcome.Result != SendResult::Answered)
        return outcome;
    outcome.Result = SendResult::Failed;

    std::string frame = EncodeEndpointFrame(command, payload);
    TransferResult sent = SendExactly(link.Get(), frame.data(), frame.size(), deadline);
    if (sent != TransferResult::Done) {
        outcome.Result = sent == TransferResult::TimedOut ? SendResult::TimedOut : SendResult::Failed;
        return outcome;
    }
    char answer[4];
    TransferResult received = ReceiveExactly(link.Get(), answer, sizeof answer, deadline);
    if (received != TransferResult::Done) {
        outcome.Result = received == TransferResult::TimedOut ? SendResult::TimedOut : SendResult::Failed;
        return outcome;
    }
    outcome.Result = SendResult::Answered;
    outcome.Answer = GetUint32(answer);
    return outcome;
}

std::optional<std::uint32_t> SendEndpointMessage(std::uint32_t token, std::uint32_t command, std::string_view payload,
                                                 int timeoutMs)
{
    SEndpointAnswer outcome = SendEndpointMessageTo(token, command, payload, timeoutMs);
    if (outcome.Result != SendResult::Answered)
        return std::nullopt;
    return outcome.Answer;
}

}  // namespace platform
