#include "net/native.h"
#include "net/native_address.h"

// Windows' own sets hold 64 sockets unless told otherwise.
#define FD_SETSIZE 128
#include <winsock2.h>

namespace smsbot::net::native {
namespace {

static_assert(FD_SETSIZE == fd_setsize);

ws_error error_of(qintptr returned)
{
    return returned == SOCKET_ERROR ? static_cast<ws_error>(WSAGetLastError()) : no_error;
}

result<int> count_of(int returned)
{
    return {returned, error_of(returned)};
}

result<descriptor> adopt(SOCKET created)
{
    const auto fd = static_cast<descriptor>(created);
    if (const ws_error error = error_of(fd))
        return {.error = error};
    SetHandleInformation(reinterpret_cast<HANDLE>(created), HANDLE_FLAG_INHERIT, 0);
    set_non_blocking(fd);
    return {fd};
}

using socket_address = basic_socket_address<sockaddr_in, sockaddr, int>;

result<endpoint> endpoint_from(decltype(getsockname)* ask, SOCKET fd)
{
    socket_address address;
    const ws_error error = error_of(ask(fd, address.get(), &address.size));
    return {address.to_endpoint(), error};
}

int to_host_level(int level)
{
    return static_cast<quint16>(level);
}

template <class Value>
result<Value> read_option(descriptor fd, int level, int name)
{
    Value value{};
    int size = sizeof value;
    const ws_error error =
        error_of(getsockopt(fd, to_host_level(level), name, reinterpret_cast<char*>(&value), &size));
    return {value, error};
}

ws_error write_option(descriptor fd, int level, int name, const auto& value)
{
    return error_of(
        setsockopt(fd, to_host_level(level), name, reinterpret_cast<const char*>(&value), sizeof value));
}

result<quint32> control(descriptor fd, qint32 command, u_long argument)
{
    const ws_error error = error_of(ioctlsocket(fd, command, &argument));
    return {argument, error};
}

} // namespace

ws_error start(quint16 version, wsadata& record)
{
    WSADATA data{};
    if (const int error = WSAStartup(version, &data))
        return static_cast<ws_error>(error);
    record = {data.wVersion,
              data.wHighVersion,
              QString::fromLocal8Bit(data.szDescription),
              QString::fromLocal8Bit(data.szSystemStatus),
              data.iMaxSockets,
              data.iMaxUdpDg,
              {}};
    return no_error;
}

ws_error stop()
{
    return error_of(WSACleanup());
}

result<descriptor> open(int type, int protocol)
{
    return adopt(::socket(AF_INET, type, protocol));
}

result<descriptor> accept(descriptor fd, endpoint& peer)
{
    socket_address address;
    const auto accepted = adopt(::accept(fd, address.get(), &address.size));
    peer = address.to_endpoint();
    return accepted;
}

ws_error close(descriptor fd)
{
    // A socket that has to linger refuses to close unless it may block.
    control(fd, fionbio, 0);
    return error_of(closesocket(fd));
}

ws_error bind(descriptor fd, endpoint local)
{
    socket_address address(local);
    return error_of(::bind(fd, address.get(), address.size));
}

ws_error connect(descriptor fd, endpoint peer)
{
    socket_address address(peer);
    return error_of(::connect(fd, address.get(), address.size));
}

ws_error listen(descriptor fd, int backlog)
{
    return error_of(::listen(fd, backlog));
}

ws_error shutdown(descriptor fd, int how)
{
    return error_of(::shutdown(fd, how));
}

result<endpoint> local_endpoint(descriptor fd)
{
    return endpoint_from(getsockname, fd);
}

result<endpoint> peer_endpoint(descriptor fd)
{
    return endpoint_from(getpeername, fd);
}

result<int> receive(descriptor fd, std::span<char> buffer, int flags, endpoint& sender)
{
    socket_address address;
    const auto received = count_of(
        recvfrom(fd, buffer.data(), static_cast<int>(buffer.size()), flags, address.get(), &address.size));
    sender = address.to_endpoint();
    return received;
}

result<int> send(descriptor fd, std::span<const char> data, int flags, std::optional<endpoint> receiver)
{
    const auto size = static_cast<int>(data.size());
    if (!receiver)
        return count_of(::send(fd, data.data(), size, flags));
    socket_address address(*receiver);
    return count_of(sendto(fd, data.data(), size, flags, address.get(), address.size));
}

result<int> option(descriptor fd, int level, int name)
{
    return read_option<int>(fd, level, name);
}

ws_error set_option(descriptor fd, int level, int name, int value)
{
    return write_option(fd, level, name, value);
}

static_assert(sizeof(linger) == sizeof(::linger));

result<linger> linger_option(descriptor fd)
{
    return read_option<linger>(fd, sol_socket, so_linger);
}

ws_error set_linger_option(descriptor fd, linger value)
{
    return write_option(fd, sol_socket, so_linger, value);
}

ws_error set_non_blocking(descriptor fd)
{
    return control(fd, fionbio, 1).error;
}

result<quint32> query(descriptor fd, qint32 command)
{
    return control(fd, command, 0);
}

ws_error wait(std::span<interest> interests, std::chrono::milliseconds limit)
{
    std::array<::fd_set, 3> sets{};
    const auto set_of = [&](readiness wanted) { return &sets[static_cast<size_t>(wanted)]; };
    for (const interest& asked : interests)
        FD_SET(static_cast<SOCKET>(asked.fd), set_of(asked.wanted));

    ::timeval time{static_cast<long>(limit.count() / 1000), static_cast<long>(limit.count() % 1000 * 1000)};
    const ws_error error = error_of(
        select(0, set_of(readiness::read), set_of(readiness::write), set_of(readiness::error), &time));
    for (interest& asked : interests)
        asked.ready = !error && FD_ISSET(asked.fd, set_of(asked.wanted));
    return error;
}

} // namespace smsbot::net::native
