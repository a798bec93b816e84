#include "rig/loopback_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace smsbot::rig {
namespace {

constexpr timeval patience{.tv_sec = 10, .tv_usec = 0};

void check(int result)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category());
}

} // namespace

loopback_socket loopback_socket::bound_to(quint16 port)
{
    loopback_socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    check(int(socket.descriptor_));
    const int on = 1;
    check(setsockopt(int(socket.descriptor_), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on));
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    check(bind(int(socket.descriptor_), reinterpret_cast<const sockaddr*>(&address), sizeof address));
    return socket;
}

loopback_socket::~loopback_socket()
{
    if (descriptor_ != invalid)
        close(int(descriptor_));
}

quint16 loopback_socket::port() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    check(getsockname(int(descriptor_), reinterpret_cast<sockaddr*>(&address), &size));
    return ntohs(address.sin_port);
}

void loopback_socket::listen() const
{
    check(::listen(int(descriptor_), SOMAXCONN));
}

loopback_socket loopback_socket::accept() const
{
    int accepted = -1;
    do {
        accepted = accept4(int(descriptor_), nullptr, nullptr, SOCK_CLOEXEC);
    } while (accepted < 0 && (errno == EINTR || errno == ECONNABORTED));
    // Owned before anything can throw.
    loopback_socket peer(accepted);
    if (peer)
        check(setsockopt(int(peer.descriptor_), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience));
    return peer;
}

void loopback_socket::shut_down() const
{
    shutdown(int(descriptor_), SHUT_RDWR);
}

QByteArray loopback_socket::read() const
{
    char buffer[16384];
    ssize_t size = -1;
    do {
        size = recv(int(descriptor_), buffer, sizeof buffer, 0);
    } while (size < 0 && errno == EINTR);
    return size > 0 ? QByteArray(buffer, size) : QByteArray();
}

// A peer that has gone away is none of the server's business.
void loopback_socket::write(const QByteArray& bytes) const
{
    send(int(descriptor_), bytes.constData(), bytes.size(), MSG_NOSIGNAL);
}

} // namespace smsbot::rig
