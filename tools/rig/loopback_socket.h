#pragma once

#include <QByteArray>

#include <atomic>
#include <utility>

namespace smsbot::rig {

// A blocking TCP socket on 127.0.0.1, for servers that run in a thread of their own.
class loopback_socket {
public:
    // Takes the port (0: any free one) without listening on it yet.
    static loopback_socket bound_to(quint16 port);

    loopback_socket(loopback_socket&& other) noexcept : descriptor_(other.descriptor_.exchange(invalid)) {}
    ~loopback_socket();

    explicit operator bool() const { return descriptor_ != invalid; }
    quint16 port() const;

    void listen() const;
    // Waits for a connection; gives a false socket after shut_down().
    loopback_socket accept() const;
    void shut_down() const;

    // Waits for some bytes; empty when the peer has closed or stays silent for long.
    QByteArray read() const;
    void write(const QByteArray& bytes) const;

private:
    // A descriptor, or a Winsock SOCKET.
    using handle = qintptr;
    static constexpr handle invalid = -1;

    explicit loopback_socket(handle descriptor) : descriptor_(descriptor) {}

    // Winsock wakes a blocked accept() only by closing the socket, which shut_down() then does.
    mutable std::atomic<handle> descriptor_;
};

} // namespace smsbot::rig
