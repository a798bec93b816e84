#pragma once

#include <QByteArray>

#include <utility>

namespace smsbot::rig {

// A blocking TCP socket on 127.0.0.1, for servers that run in a thread of their own.
class loopback_socket {
public:
    // Takes the port (0: any free one) without listening on it yet.
    static loopback_socket bound_to(quint16 port);

    loopback_socket(loopback_socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~loopback_socket();

    explicit operator bool() const { return descriptor_ >= 0; }
    quint16 port() const;

    void listen() const;
    // Waits for a connection; gives a false socket after shut_down().
    loopback_socket accept() const;
    void shut_down() const;

    // Waits for some bytes; empty when the peer has closed or stays silent for long.
    QByteArray read() const;
    void write(const QByteArray& bytes) const;

private:
    explicit loopback_socket(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace smsbot::rig
