#include "platform/message_endpoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/termination_cleanup.h"
#include "tests/platform/scratch_folder.h"

using namespace platform;
using mirvale_test::EnvironmentGuard;
using mirvale_test::ScratchFolder;

namespace {

class MessageEndpointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Ok());
        m_environment.Set("XDG_RUNTIME_DIR", m_folder.Path());
    }

    // A raw connection to the endpoint, for peers that do not follow the protocol.
    int ConnectRaw(std::uint32_t token) const
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = m_folder.Path() + "/mirvale/" + FormatEndpointToken(token);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static std::string Header(std::uint32_t command, std::uint32_t length)
    {
        std::string bytes(8, '\0');
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>(command >> (8 * i));
            bytes[4 + i] = static_cast<char>(length >> (8 * i));
        }
        return bytes;
    }

    ScratchFolder m_folder;
    EnvironmentGuard m_environment;
};

using Clock = std::chrono::steady_clock;

long MillisecondsSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

TEST(EndpointToken, FormatsAndParsesTheWindowToken)
{
    EXPECT_EQ(FormatEndpointToken(0x00ABCDEFu), "0x00ABCDEF");
    EXPECT_EQ(FormatEndpointToken(0xFFFFFFFFu), "0xFFFFFFFF");
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0x00ABCDEF", 0x00ABCDEFu}, {"0Xabcdef12", 0xABCDEF12u},   {"0x1", 1u},
        {"0x", std::nullopt},        {"0x123456789", std::nullopt},  // more than 32 bits
        {"0x12G4", std::nullopt},    {"1234", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseEndpointToken(text), expected) << text;
}

TEST(EndpointFrame, DecodesOnlyAHeadWithExactlyItsPayload)
{
    const std::string hello = EncodeEndpointFrame(6, "hello");
    EXPECT_EQ(hello, std::string("\x06\0\0\0\x05\0\0\0hello", 13));
    std::optional<SEndpointMessage> message = DecodeEndpointFrame(hello);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Command, 6u);
    EXPECT_EQ(message->Payload, "hello");

    // An empty payload and one holding zero bytes come back as they went.
    for (const std::string& payload : {std::string(), std::string("x\0y", 3)}) {
        std::optional<SEndpointMessage> back = DecodeEndpointFrame(EncodeEndpointFrame(8, payload));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Payload, payload);
    }

    const std::string atLimit = EncodeEndpointFrame(4, std::string(MaxMessagePayload, 'x'));
    EXPECT_TRUE(DecodeEndpointFrame(atLimit).has_value());
    EXPECT_TRUE(EncodeEndpointFrame(4, std::string(MaxMessagePayload + 1, 'x')).empty());

    struct Case {
        std::string bytes;
        bool head;
    };
    const Case refused[] = {
        {std::string("\x06\0\0\0\x05\0\0", 7), false},  // a head cut short
        {hello.substr(0, 12), true},  // a payload one byte short
        {hello + "!", true},  // bytes past the payload
        {std::string("\x04\0\0\0\x01\0\x01\0", 8), false},  // 65 537 bytes announced
        {std::string("\x04\0\0\0\xFF\xFF\xFF\xFF", 8), false},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(DecodeEndpointFrame(c.bytes).has_value()) << c.bytes.size();
        EXPECT_EQ(DecodeEndpointFrameHead(c.bytes).has_value(), c.head) << c.bytes.size();
    }
}

TEST_F(MessageEndpointTest, TwoEndpointsExchangeMessagesBothWays)
{
    MessageEndpoint editor;
    MessageEndpoint viewer;
    ASSERT_TRUE(editor.Listen());
    ASSERT_TRUE(viewer.Listen());
    EXPECT_NE(editor.Token(), viewer.Token());
    auto socketMode = std::filesystem::status(m_folder.Path() + "/mirvale").permissions();
    EXPECT_EQ(socketMode & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    struct Case {
        MessageEndpoint* receiver;
        std::uint32_t command;
        std::string payload;
        std::uint32_t answer;
    };
    std::string record(32, '\x01');
    record += std::string("K\xC3\xBC"
                          "che\0x",
                          7);  // bytes past a zero arrive as well
    const std::vector<Case> cases = {
        {&editor, 3, {}, 0},
        {&editor, 6, record, 401},
        {&viewer, 8, {}, 0},
        {&editor, 0xFFFFFFFFu, std::string(MaxMessagePayload, 'z'), 0x80000001u},
    };
    for (const Case& c : cases) {
        SEndpointMessage received;
        ServeResult result = ServeResult::Failed;
        std::thread server([&] {
            result = c.receiver->ServeOne(
                [&](const SEndpointMessage& message) {
                    received = message;
                    return c.answer;
                },
                5000);
        });
        std::optional<std::uint32_t> answer = SendEndpointMessage(c.receiver->Token(), c.command, c.payload, 5000);
        server.join();
        EXPECT_EQ(result, ServeResult::Served) << c.command;
        EXPECT_EQ(answer, c.answer) << c.command;
        EXPECT_EQ(received.Command, c.command);
        EXPECT_EQ(received.Payload, c.payload) << c.command;
    }
}

TEST_F(MessageEndpointTest, ClosingRemovesTheSocketAndSendingThenFails)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    std::uint32_t token = endpoint.Token();
    std::string path = m_folder.Path() + "/mirvale/" + FormatEndpointToken(token);
    EXPECT_TRUE(std::filesystem::exists(path));
    endpoint.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
    auto start = Clock::now();
    EXPECT_EQ(SendEndpointMessage(token, 5, {}, 2000), std::nullopt);
    EXPECT_LT(MillisecondsSince(start), 1000);
    EXPECT_EQ(endpoint.ServeOne([](const SEndpointMessage&) { return 1u; }, 100), ServeResult::Failed);
}

// A socket file under the token that nothing listens on any more, as a killed
// program leaves it, made the given seconds ago.
std::string LeaveStaleSocket(const std::string& folder, std::uint32_t token, int secondsAgo)
{
    const std::string path = folder + "/" + FormatEndpointToken(token);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    const timespec when[2] = {{std::time(nullptr) - secondsAgo, 0}, {std::time(nullptr) - secondsAgo, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
    return path;
}

TEST_F(MessageEndpointTest, ListeningRemovesOldSocketsThatNothingAnswers)
{
    const std::string folder = MessageEndpointFolder();
    ASSERT_FALSE(folder.empty());
    MessageEndpoint live;
    ASSERT_TRUE(live.Listen());
    const std::string livePath = folder + "/" + FormatEndpointToken(live.Token());
    const std::string stale = LeaveStaleSocket(folder, 0x0BAD0001, 60);
    // One just made may be a program between bind and listen: it stays.
    const std::string young = LeaveStaleSocket(folder, 0x0BAD0002, 0);
    const std::string other = folder + "/notes.txt";
    std::FILE* file = std::fopen(other.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // A program that has listened for a long time is asked, and answers.
    const timespec longAgo[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, livePath.c_str(), longAgo, 0), 0);

    MessageEndpoint next;
    ASSERT_TRUE(next.Listen());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(livePath));
    RemoveStaleEndpointSockets(folder, 0);
    EXPECT_FALSE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(livePath));
}

class EndedBySignal : public MessageEndpointTest, public ::testing::WithParamInterface<int> { };

TEST_P(EndedBySignal, LeavesNoSocketAndEndsByThatSignal)
{
    const int signalNumber = GetParam();
    int tokenPipe[2];
    ASSERT_EQ(::pipe(tokenPipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(tokenPipe[0]);
        MessageEndpoint endpoint;
        RemoveNotedFilesOnTermination();
        const std::uint32_t token = endpoint.Listen() ? endpoint.Token() : 0;
        if (::write(tokenPipe[1], &token, sizeof token) != sizeof token)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    ::close(tokenPipe[1]);
    std::uint32_t token = 0;
    const bool told = ::read(tokenPipe[0], &token, sizeof token) == sizeof token;
    ::close(tokenPipe[0]);
    const std::string path = m_folder.Path() + "/mirvale/" + FormatEndpointToken(token);
    const bool listened = told && token != 0 && std::filesystem::exists(path);
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(listened);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, EndedBySignal, ::testing::Values(SIGTERM, SIGINT));

TEST_F(MessageEndpointTest, PeersOfAnotherUserAreDroppedUnread)
{
    MessageEndpoint endpoint(::geteuid() + 1);
    ASSERT_TRUE(endpoint.Listen());
    bool handled = false;
    ServeResult result = ServeResult::Failed;
    std::thread server([&] {
        result = endpoint.ServeOne(
            [&](const SEndpointMessage&) {
                handled = true;
                return 401u;
            },
            3000);
    });
    std::optional<std::uint32_t> answer = SendEndpointMessage(endpoint.Token(), 6, "x", 3000);
    server.join();
    EXPECT_EQ(result, ServeResult::WrongUser);
    EXPECT_FALSE(handled);
    EXPECT_EQ(answer, std::nullopt);
}

TEST_F(MessageEndpointTest, EveryWaitEndsAtItsTimeLimit)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    bool handled = false;
    auto handler = [&](const SEndpointMessage&) {
        handled = true;
        return 1u;
    };

    // Nobody connects.
    auto start = Clock::now();
    EXPECT_EQ(endpoint.ServeOne(handler, 150), ServeResult::NoPeer);
    EXPECT_GE(MillisecondsSince(start), 140);
    EXPECT_LT(MillisecondsSince(start), 1500);

    // A peer that stops in the middle of its payload.
    int peer = ConnectRaw(endpoint.Token());
    ASSERT_GE(peer, 0);
    std::string partial = Header(4, 10) + "abc";
    ASSERT_EQ(::send(peer, partial.data(), partial.size(), MSG_NOSIGNAL), static_cast<ssize_t>(partial.size()));
    start = Clock::now();
    EXPECT_EQ(endpoint.ServeOne(handler, 200), ServeResult::TimedOut);
    EXPECT_LT(MillisecondsSince(start), 1500);
    EXPECT_FALSE(handled);
    ::close(peer);

    // An endpoint that is there but never answers.
    start = Clock::now();
    EXPECT_EQ(SendEndpointMessage(endpoint.Token(), 4, {}, 200), std::nullopt);
    EXPECT_GE(MillisecondsSince(start), 190);
    EXPECT_LT(MillisecondsSince(start), 1500);
}

TEST_F(MessageEndpointTest, LengthsAreCheckedBeforeReading)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    bool handled = false;
    auto handler = [&](const SEndpointMessage&) {
        handled = true;
        return 1u;
    };
    struct Case {
        std::string bytes;
        bool peerStopsSending;  // else the peer stays, as one sending a long payload would
        ServeResult expected;
    };
    const std::vector<Case> cases = {
        {Header(6, MaxMessagePayload + 1), false, ServeResult::BadFrame},
        {Header(6, 0xFFFFFFFFu), false, ServeResult::BadFrame},
        {Header(6, 8) + "abcd", true, ServeResult::BadFrame},  // closed before its end
        {Header(6, 0).substr(0, 5), true, ServeResult::BadFrame},  // not even a whole header
    };
    for (const Case& c : cases) {
        int peer = ConnectRaw(endpoint.Token());
        ASSERT_GE(peer, 0);
        ASSERT_EQ(::send(peer, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        if (c.peerStopsSending)
            ::shutdown(peer, SHUT_WR);
        auto start = Clock::now();
        EXPECT_EQ(endpoint.ServeOne(handler, 3000), c.expected);
        // Refused at once, not after waiting for bytes that never come.
        EXPECT_LT(MillisecondsSince(start), 1000);
        char answer;
        EXPECT_EQ(::recv(peer, &answer, 1, 0), 0) << "the connection is closed without an answer";
        ::close(peer);
    }
    EXPECT_FALSE(handled);
    EXPECT_EQ(SendEndpointMessage(endpoint.Token(), 6, std::string(MaxMessagePayload + 1, 'a'), 500), std::nullopt);
}

TEST_F(MessageEndpointTest, TheSenderLearnsWhyNoAnswerCame)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());

    // Answered.
    std::thread server([&] { endpoint.ServeOne([](const SEndpointMessage&) { return 401u; }, 3000); });
    SEndpointAnswer answered = SendEndpointMessageTo(endpoint.Token(), 4, {}, 3000);
    server.join();
    EXPECT_EQ(answered.Result, SendResult::Answered);
    EXPECT_EQ(answered.Answer, 401u);

    // There, but it does not serve within the time.
    EXPECT_EQ(SendEndpointMessageTo(endpoint.Token(), 4, {}, 150).Result, SendResult::TimedOut);

    // A socket file whose program is gone, and a token nobody ever had.
    std::uint32_t stale = 0x00C0FFEEu;
    std::string path = m_folder.Path() + "/mirvale/" + FormatEndpointToken(stale);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));
    auto start = Clock::now();
    EXPECT_EQ(SendEndpointMessageTo(stale, 4, {}, 3000).Result, SendResult::NoEndpoint);
    EXPECT_EQ(SendEndpointMessageTo(stale + 1, 4, {}, 3000).Result, SendResult::NoEndpoint);
    EXPECT_LT(MillisecondsSince(start), 1000);

    EXPECT_EQ(SendEndpointMessageTo(endpoint.Token(), 6, std::string(MaxMessagePayload + 1, 'a'), 500).Result,
              SendResult::Failed);
}

// The owner of an endpoint is asked without a message: the listening process, or why
// there is none (its program closed it, or never made it).
TEST_F(MessageEndpointTest, TheOwnerOfAnEndpointIsTheProcessThatListens)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    const std::uint32_t token = endpoint.Token();
    const SEndpointOwner owner = EndpointOwner(token, 2000);
    EXPECT_EQ(owner.Result, SendResult::Answered);
    EXPECT_EQ(owner.Pid, ::getpid());
    // The endpoint saw a peer that asked nothing.
    EXPECT_EQ(endpoint.ServeOne([](const SEndpointMessage&) { return 1u; }, 1000), ServeResult::NoPeer);

    endpoint.Close();
    EXPECT_EQ(EndpointOwner(token, 2000).Result, SendResult::NoEndpoint);
    EXPECT_EQ(EndpointOwner(token + 1, 2000).Result, SendResult::NoEndpoint);
}

TEST(MessageEndpointFolder, IsAPrivateFolderOfTheUser)
{
    ScratchFolder temporary;
    ASSERT_TRUE(temporary.Ok());
    EnvironmentGuard environment;
    environment.Unset("XDG_RUNTIME_DIR");
    environment.Set("TMPDIR", temporary.Path());
    std::string expected = temporary.Path() + "/mirvale-" + std::to_string(::geteuid());
    EXPECT_EQ(MessageEndpointFolder(), expected);
    struct stat info { };
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder of that name that others may enter is not used, nor is a link to one.
    ASSERT_EQ(::chmod(expected.c_str(), 0755), 0);
    EXPECT_EQ(MessageEndpointFolder(), "");
    MessageEndpoint endpoint;
    EXPECT_FALSE(endpoint.Listen());
    std::filesystem::remove(expected);
    std::filesystem::create_directory(temporary / "elsewhere");
    ::chmod((temporary / "elsewhere").c_str(), 0700);
    std::filesystem::create_directory_symlink(temporary / "elsewhere", expected);
    EXPECT_EQ(MessageEndpointFolder(), "");
}

// Peers taken one step at a time never make the server wait: each step takes what has
// come and says whether more is needed, so an event loop can serve many peers at once.
TEST_F(MessageEndpointTest, PeersAreServedPieceByPieceWithoutWaiting)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    ServeResult why = ServeResult::Served;
    EXPECT_EQ(endpoint.AcceptPeer(why), nullptr);
    EXPECT_EQ(why, ServeResult::NoPeer);

    const int slow = ConnectRaw(endpoint.Token());
    const int broken = ConnectRaw(endpoint.Token());
    ASSERT_GE(slow, 0);
    ASSERT_GE(broken, 0);
    std::unique_ptr<EndpointPeer> first = endpoint.AcceptPeer(why);
    std::unique_ptr<EndpointPeer> second = endpoint.AcceptPeer(why);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const std::string frame = Header(6, 5) + "hello";
    const auto start = Clock::now();
    EXPECT_EQ(first->ReadAvailable(), PeerStep::NeedMore);
    std::size_t sent = 0;
    for (std::size_t cut : {std::size_t(3), std::size_t(8), std::size_t(10)}) {
        ASSERT_EQ(::send(slow, frame.data() + sent, cut - sent, MSG_NOSIGNAL), static_cast<ssize_t>(cut - sent));
        sent = cut;
        EXPECT_EQ(first->ReadAvailable(), PeerStep::NeedMore) << cut;
    }
    // The other peer announces a payload beyond the limit: it is broken off unread.
    const std::string tooLong = Header(6, MaxMessagePayload + 1);
    ASSERT_EQ(::send(broken, tooLong.data(), tooLong.size(), MSG_NOSIGNAL), static_cast<ssize_t>(tooLong.size()));
    EXPECT_EQ(second->ReadAvailable(), PeerStep::Broken);
    EXPECT_LT(MillisecondsSince(start), 100);

    ASSERT_EQ(::send(slow, frame.data() + 10, frame.size() - 10, MSG_NOSIGNAL), 3);
    ASSERT_EQ(first->ReadAvailable(), PeerStep::Complete);
    EXPECT_EQ(first->Message().Command, 6u);
    EXPECT_EQ(first->Message().Payload, "hello");
    first->SetAnswer(0x01020304u);
    EXPECT_EQ(first->SendPending(), PeerStep::Complete);
    char answer[4];
    ASSERT_EQ(::recv(slow, answer, sizeof answer, 0), 4);
    EXPECT_EQ(std::string(answer, 4), std::string("\x04\x03\x02\x01", 4));
    ::close(slow);
    ::close(broken);
}

// Advance takes the steps an event loop would: what each peer sent tells what to watch
// next, the handler runs once for a whole message, and how the peer ended.
TEST_F(MessageEndpointTest, AdvanceServesAPeerAsFarAsItHasSent)
{
    MessageEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen());
    const struct {
        const char* why;
        std::string bytes;
        bool closeAfter;
        PeerWait wait;
        ServeResult outcome;  // when Finished
        int handled;
    } cases[] = {
        {"a whole message", Header(6, 2) + "ok", false, PeerWait::Finished, ServeResult::Served, 1},
        {"half a head", Header(6, 2).substr(0, 3), false, PeerWait::Readable, ServeResult::Failed, 0},
        {"a payload still coming", Header(6, 2) + "o", false, PeerWait::Readable, ServeResult::Failed, 0},
        {"closed before its first byte", "", true, PeerWait::Finished, ServeResult::NoPeer, 0},
        {"closed mid-message", Header(6, 2) + "o", true, PeerWait::Finished, ServeResult::BadFrame, 0},
        {"a length past the limit", Header(6, MaxMessagePayload + 1), false, PeerWait::Finished, ServeResult::BadFrame,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const int fd = ConnectRaw(endpoint.Token());
        ASSERT_GE(fd, 0);
        if (!c.bytes.empty()) {
            ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        }
        if (c.closeAfter)
            ::shutdown(fd, SHUT_WR);
        ServeResult why = ServeResult::Failed;
        std::unique_ptr<EndpointPeer> peer = endpoint.AcceptPeer(why);
        ASSERT_NE(peer, nullptr);
        int handled = 0;
        const auto handler = [&](const SEndpointMessage& message) {
            ++handled;
            EXPECT_EQ(message.Payload, "ok");
            return 7u;
        };
        const PeerWait wait = peer->Advance(handler);
        EXPECT_EQ(wait, c.wait);
        if (wait == PeerWait::Finished) {
            EXPECT_EQ(peer->Outcome(), c.outcome);
        }
        EXPECT_EQ(handled, c.handled);
        if (c.outcome == ServeResult::Served) {
            char answer[4];
            ASSERT_EQ(::recv(fd, answer, sizeof answer, 0), 4);
            EXPECT_EQ(std::string(answer, 4), std::string("\x07\x00\x00\x00", 4));
        }
        ::close(fd);
    }
}
