// A one-connection-at-a-time HTTP server on 127.0.0.1 for download tests: it listens on
// a port of the system's choice, records each request, and answers with the raw bytes it
// was given, optionally after a delay, cut short, or not at all (stalled until the client
// gives up or the server stops).
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mirvale_test {

class TestHttpServer {
public:
    struct Reply {
        std::string bytes;  // status line, headers and body as sent
        int delayMs = 0;  // before anything is sent
        bool stallAfterSending = false;  // keep the connection open afterwards, sending nothing
    };

    TestHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listen, 4) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        if (::pipe(m_stop) != 0)
            return;
        m_thread = std::thread([this] { Serve(); });
    }

    ~TestHttpServer()
    {
        if (m_thread.joinable()) {
            char byte = 1;
            ssize_t written = ::write(m_stop[1], &byte, 1);
            (void)written;
            m_thread.join();
        }
        for (int fd : {m_listen, m_stop[0], m_stop[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    int Port() const { return m_port; }

    void SetReply(Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply = std::move(reply);
    }

    // The reply for one request path (with its query); other paths get the common reply.
    void SetReplyFor(const std::string& path, Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[path] = std::move(reply);
    }
    // A 200 reply with the body, for SetReply and SetReplyFor.
    static Reply Ok(const std::string& body) { return Reply{Response(200, "OK", body)}; }

    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = std::string())
    {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    std::string LastRequest()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_request;
    }
    // The path (with its query) of every request so far, in order.
    std::vector<std::string> RequestPaths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }
    int Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // Waits until the client has closed a connection that the server kept open.
    bool WaitClientClosed(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_clientClosed; });
    }

private:
    // False when the server is told to stop first.
    bool WaitReadable(int fd, int timeoutMs)
    {
        pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int ready = ::poll(fds, 2, timeoutMs);
        return ready > 0 && fds[0].revents == 0 && fds[1].revents != 0;
    }

    bool Stopping()
    {
        pollfd stop = {m_stop[0], POLLIN, 0};
        return ::poll(&stop, 1, 0) > 0;
    }

    void Serve()
    {
        while (WaitReadable(m_listen, -1)) {
            int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Handle(connection);
            ::close(connection);
        }
    }

    void Handle(int connection)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!WaitReadable(connection, 5000))
                return;
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<size_t>(got));
        }
        Reply reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_request = request;
            ++m_requests;
            m_clientClosed = false;
            const size_t start = request.find(' ');
            const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
            const std::string path =
                end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
            m_paths.push_back(path);
            const auto routed = m_replies.find(path);
            reply = routed != m_replies.end() ? routed->second : m_reply;
        }
        if (reply.delayMs > 0) {
            pollfd stop = {m_stop[0], POLLIN, 0};
            if (::poll(&stop, 1, reply.delayMs) > 0)
                return;
        }
        ssize_t sent = ::send(connection, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        (void)sent;
        if (!reply.stallAfterSending)
            return;
        // Read (and drop) whatever comes until the client closes or the server stops.
        while (!Stopping()) {
            if (!WaitReadable(connection, 100))
                continue;
            if (::recv(connection, buffer, sizeof buffer, 0) <= 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_clientClosed = true;
                m_changed.notify_all();
                return;
            }
        }
    }

    int m_listen = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Reply m_reply;
    std::map<std::string, Reply> m_replies;
    std::vector<std::string> m_paths;
    std::string m_request;
    int m_requests = 0;
    bool m_clientClosed = false;
};

}  // namespace mirvale_test
