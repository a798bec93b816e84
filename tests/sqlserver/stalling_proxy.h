#pragma once

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace smsbot::test {

// Passes TCP connections through to a server on loopback, until told to stall: then it keeps every connection
// open and passes nothing for a while, as a server that has frozen does.
class stalling_proxy {
public:
    explicit stalling_proxy(quint16 server_port) : server_port_(server_port)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the proxy cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~stalling_proxy()
    {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    stalling_proxy(const stalling_proxy&) = delete;
    stalling_proxy& operator=(const stalling_proxy&) = delete;

    QString server_name() const { return QString("127.0.0.1,%1").arg(port_); }
    void stall(std::chrono::seconds lasting = std::chrono::seconds(20))
    {
        stalled_until_ = std::chrono::steady_clock::now() + lasting;
    }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void serve()
    {
        std::vector<std::pair<int, int>> pairs;
        while (!stopping_) {
            std::vector<pollfd> watched{{listener_, POLLIN, 0}};
            if (std::chrono::steady_clock::now() >= stalled_until_.load()) {
                for (const auto& [client, server] : pairs) {
                    watched.push_back({client, POLLIN, 0});
                    watched.push_back({server, POLLIN, 0});
                }
            }
            if (::poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            if (watched[0].revents & POLLIN) {
                if (const auto pair = accept_one())
                    pairs.push_back(*pair);
            }
            for (std::size_t i = 1; i < watched.size(); ++i) {
                if (!(watched[i].revents & (POLLIN | POLLHUP)))
                    continue;
                const auto& [client, server] = pairs[(i - 1) / 2];
                const int from = watched[i].fd;
                char bytes[16384];
                const ssize_t read = ::recv(from, bytes, sizeof bytes, 0);
                if (read > 0)
                    ::send(from == client ? server : client, bytes, static_cast<size_t>(read), MSG_NOSIGNAL);
            }
        }
        for (const auto& [client, server] : pairs) {
            ::close(client);
            ::close(server);
        }
    }

    // Nothing, with the client's connection closed, when the stand-in cannot be reached.
    std::optional<std::pair<int, int>> accept_one() const
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(server_port_);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return std::nullopt;
        }
        return std::pair{client, server};
    }

    const quint16 server_port_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<std::chrono::steady_clock::time_point> stalled_until_{};
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace smsbot::test
