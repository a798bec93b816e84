#include "net/native.h"
#include "net/native_address.h"
#include "net/native_numbers_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace smsbot::net::native {
namespace {

constexpr int new_socket_flags = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr quint16 largest_datagram = 65507;

ws_error from_errno(int number)
{
    return static_cast<ws_error>(from_host(errors, number).value_or(wsasyscallfailure));
}

ws_error error_of(ssize_t returned)
{
    return returned < 0 ? from_errno(errno) : no_error;
}

template <class Value>
result<Value> result_of(ssize_t returned)
{
    return {static_cast<Value>(returned), error_of(returned)};
}

using socket_address = basic_socket_address<sockaddr_in, sockaddr, socklen_t>;

result<endpoint> endpoint_from(decltype(getsockname)* ask, descriptor fd)
{
    socket_address address;
    const ws_error error = error_of(ask(fd, address.get(), &address.size));
    return {address.to_endpoint(), error};
}

int to_host_flags(int flags)
{
    int translated = 0;
    for (const auto [ours, hosts] : message_flags)
        translated |= (flags & ours) != 0 ? hosts : 0;
    return translated;
}

struct host_option {
    int level;
    int name;

    bool is(int socket_option) const { return level == SOL_SOCKET && name == socket_option; }
    bool is_time_out() const { return is(SO_RCVTIMEO) || is(SO_SNDTIMEO); }

    template <class Value>
    result<Value> read(descriptor fd) const
    {
        Value value{};
        socklen_t size = sizeof value;
        const ws_error error = error_of(getsockopt(fd, level, name, &value, &size));
        return {value, error};
    }

    ws_error write(descriptor fd, const auto& value) const
    {
        return error_of(setsockopt(fd, level, name, &value, sizeof value));
    }
};

constexpr host_option host_linger{SOL_SOCKET, SO_LINGER};

std::optional<host_option> to_host_option(int level, int name)
{
    if (const auto found = to_host(socket_options, name); found && level == sol_socket)
        return host_option{SOL_SOCKET, *found};
    if (const auto found = to_host(tcp_options, name); found && level == ipproto_tcp)
        return host_option{IPPROTO_TCP, *found};
    return std::nullopt;
}

short poll_event(readiness wanted)
{
    return wanted == readiness::read ? POLLIN : wanted == readiness::write ? POLLOUT : POLLPRI;
}

bool is_ready(const interest& asked, short events, std::span<const interest> all)
{
    if ((events & POLLERR) != 0) {
        // A failed connect must not pass for a completed one, unless the caller has no other way to hear of
        // it.
        return asked.wanted != readiness::write || std::ranges::none_of(all, [&](const interest& other) {
                   return other.fd == asked.fd && other.wanted == readiness::error;
               });
    }
    // poll() calls a stream socket without a connection both hung up and writable.
    if (asked.wanted == readiness::write && (events & POLLHUP) != 0)
        return false;
    return (events & poll_event(asked.wanted)) != 0;
}

} // namespace

ws_error start(quint16 version, wsadata& record)
{
    // The major version is the low byte.
    constexpr quint16 version_1_0 = 0x0001;
    if ((version & 0xFF) == 0)
        return wsavernotsupported;
    record = {.wVersion = version == version_1_0 ? version : quint16{version_1_1},
              .wHighVersion = version_1_1,
              .szDescription = "POSIX sockets",
              .szSystemStatus = "Running",
              .iMaxSockets = static_cast<quint16>(std::min<long>(sysconf(_SC_OPEN_MAX), invalid_socket)),
              .iMaxUdpDg = largest_datagram,
              .lpVendorInfo = {}};
    return no_error;
}

ws_error stop()
{
    return no_error;
}

result<descriptor> open(int type, int protocol)
{
    const auto host_type = to_host(socket_types, type);
    if (!host_type)
        return {.error = wsaesocktnosupport};
    return result_of<descriptor>(::socket(AF_INET, *host_type | new_socket_flags, protocol));
}

result<descriptor> accept(descriptor fd, endpoint& peer)
{
    socket_address address;
    const auto accepted = result_of<descriptor>(accept4(fd, address.get(), &address.size, new_socket_flags));
    peer = address.to_endpoint();
    return accepted;
}

ws_error close(descriptor fd)
{
    return error_of(::close(fd));
}

ws_error bind(descriptor fd, endpoint local)
{
    socket_address address(local);
    return error_of(::bind(fd, address.get(), address.size));
}

ws_error connect(descriptor fd, endpoint peer)
{
    socket_address address(peer);
    const auto attempt = [&] { return error_of(::connect(fd, address.get(), address.size)); };
    // After a connect that failed in the background, the next one only clears that failure away.
    const ws_error error = attempt();
    return error == wsaeconnaborted ? attempt() : error;
}

ws_error listen(descriptor fd, int backlog)
{
    return error_of(::listen(fd, backlog));
}

ws_error shutdown(descriptor fd, int how)
{
    const auto direction = to_host(directions, how);
    return direction ? error_of(::shutdown(fd, *direction)) : wsaeinval;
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
    iovec piece{buffer.data(), buffer.size()};
    msghdr message{
        .msg_name = address.get(), .msg_namelen = address.size, .msg_iov = &piece, .msg_iovlen = 1};
    auto received = result_of<int>(recvmsg(fd, &message, to_host_flags(flags)));
    sender = address.to_endpoint();
    if ((message.msg_flags & MSG_TRUNC) != 0)
        received.error = wsaemsgsize;
    return received;
}

result<int> send(descriptor fd, std::span<const char> data, int flags, std::optional<endpoint> receiver)
{
    socket_address address(receiver.value_or(endpoint{}));
    // Without MSG_NOSIGNAL a peer that has gone would end the process.
    return result_of<int>(sendto(fd, data.data(), data.size(), to_host_flags(flags) | MSG_NOSIGNAL,
                                 receiver ? address.get() : nullptr, receiver ? address.size : 0));
}

result<int> option(descriptor fd, int level, int name)
{
    const auto hosts = to_host_option(level, name);
    if (!hosts)
        return {.error = wsaenoprotoopt};
    if (hosts->is_time_out()) {
        const auto [time, error] = hosts->read<::timeval>(fd);
        return {static_cast<int>(time.tv_sec * 1000 + time.tv_usec / 1000), error};
    }

    auto read = hosts->read<int>(fd);
    if (hosts->is(SO_ERROR))
        read.value = from_errno(read.value);
    if (hosts->is(SO_TYPE))
        read.value = from_host(socket_types, read.value).value_or(0);
    return read;
}

ws_error set_option(descriptor fd, int level, int name, int value)
{
    const auto hosts = to_host_option(level, name);
    if (!hosts)
        return wsaenoprotoopt;
    return hosts->is_time_out() ? hosts->write(fd, ::timeval{value / 1000, value % 1000 * 1000L})
                                : hosts->write(fd, value);
}

result<linger> linger_option(descriptor fd)
{
    const auto [value, error] = host_linger.read<::linger>(fd);
    return {{static_cast<quint16>(value.l_onoff), static_cast<quint16>(value.l_linger)}, error};
}

ws_error set_linger_option(descriptor fd, linger value)
{
    return host_linger.write(fd, ::linger{value.l_onoff, value.l_linger});
}

ws_error set_non_blocking(descriptor fd)
{
    return error_of(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK));
}

result<quint32> query(descriptor fd, qint32 command)
{
    if (command == siocatmark) {
        // Unlike the host's request of that name, this one asks whether all urgent data has been read.
        pollfd urgent{static_cast<int>(fd), POLLPRI};
        const ws_error error = error_of(poll(&urgent, 1, 0));
        return {(urgent.revents & POLLPRI) == 0, error};
    }
    int bytes = 0;
    const ws_error error = error_of(ioctl(fd, FIONREAD, &bytes));
    return {static_cast<quint32>(bytes), error};
}

// Built on poll(), since select() cannot take a descriptor above 1023.
ws_error wait(std::span<interest> interests, std::chrono::milliseconds limit)
{
    std::vector<pollfd> polled;
    for (const interest& asked : interests)
        polled.push_back({static_cast<int>(asked.fd), poll_event(asked.wanted)});

    // poll() reports a hang-up whether asked or not. A first look finds those sockets, and the wait omits
    // them.
    for (const int milliseconds : {0, static_cast<int>(limit.count())}) {
        if (poll(polled.data(), polled.size(), milliseconds) < 0 && errno != EINTR)
            return from_errno(errno);
        for (size_t i = 0; i < polled.size(); ++i) {
            if ((polled[i].revents & POLLNVAL) != 0)
                return wsaenotsock;
            interests[i].ready = is_ready(interests[i], polled[i].revents, interests);
            if (polled[i].revents != 0)
                polled[i] = {.fd = -1};
        }
        if (std::ranges::any_of(interests, &interest::ready))
            break;
    }
    return no_error;
}

} // namespace smsbot::net::native
