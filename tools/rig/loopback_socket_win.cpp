#include "rig/loopback_socket.h"

#include <system_error>
#include <winsock2.h>

namespace smsbot::rig {
namespace {

constexpr DWORD patience_ms = 10000;

void check(bool succeeded)
{
    if (!succeeded)
        throw std::system_error(WSAGetLastError(), std::system_category());
}

SOCKET socket_of(qintptr descriptor)
{
    return static_cast<SOCKET>(descriptor);
}

// Winsock is started once for the whole process, and never stopped: sockets may outlive main().
void start_winsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    check(started);
}

} // namespace

// The port is held while the stand-in gateway is stopped by a socket that is bound without listening; a
// connection then finds no listener and is refused, on Windows as on Linux. SO_REUSEADDR lets the listener
// share the port with it, and Windows hands incoming connections to listening sockets only.
loopback_socket loopback_socket::bound_to(quint16 port)
{
    start_winsock();
    const SOCKET created =
        WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    check(created != INVALID_SOCKET);
    loopback_socket socket(static_cast<handle>(created));
    const BOOL on = TRUE;
    check(setsockopt(created, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) == 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    check(bind(created, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    return socket;
}

loopback_socket::~loopback_socket()
{
    if (const handle descriptor = descriptor_.exchange(invalid); descriptor != invalid)
        closesocket(socket_of(descriptor));
}

quint16 loopback_socket::port() const
{
    sockaddr_in address{};
    int size = sizeof address;
    check(getsockname(socket_of(descriptor_), reinterpret_cast<sockaddr*>(&address), &size) == 0);
    return ntohs(address.sin_port);
}

void loopback_socket::listen() const
{
    check(::listen(socket_of(descriptor_), SOMAXCONN) == 0);
}

loopback_socket loopback_socket::accept() const
{
    SOCKET accepted = INVALID_SOCKET;
    do {
        accepted = ::accept(socket_of(descriptor_), nullptr, nullptr);
    } while (accepted == INVALID_SOCKET && WSAGetLastError() == WSAECONNRESET && descriptor_ != invalid);
    // Owned before anything can throw.
    loopback_socket peer(accepted == INVALID_SOCKET ? invalid : static_cast<handle>(accepted));
    if (peer) {
        check(setsockopt(accepted, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&patience_ms),
                         sizeof patience_ms) == 0);
    }
    return peer;
}

void loopback_socket::shut_down() const
{
    if (const handle descriptor = descriptor_.exchange(invalid); descriptor != invalid)
        closesocket(socket_of(descriptor));
}

QByteArray loopback_socket::read() const
{
    char buffer[16384];
    const int size = recv(socket_of(descriptor_), buffer, sizeof buffer, 0);
    return size > 0 ? QByteArray(buffer, size) : QByteArray();
}

void loopback_socket::write(const QByteArray& bytes) const
{
    send(socket_of(descriptor_), bytes.constData(), int(bytes.size()), 0);
}

} // namespace smsbot::rig
