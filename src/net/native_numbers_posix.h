#pragma once

#include "net/ws_constants.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>
#include <span>

// Our numbers beside the host's.
namespace smsbot::net::native {

struct number_pair {
    int ours;
    int hosts;
};

inline std::optional<int> to_host(std::span<const number_pair> table, int ours)
{
    for (const number_pair& pair : table)
        if (pair.ours == ours)
            return pair.hosts;
    return std::nullopt;
}

inline std::optional<int> from_host(std::span<const number_pair> table, int hosts)
{
    for (const number_pair& pair : table)
        if (pair.hosts == hosts)
            return pair.ours;
    return std::nullopt;
}

inline constexpr number_pair socket_types[]{
    {sock_stream, SOCK_STREAM}, {sock_dgram, SOCK_DGRAM}, {sock_raw, SOCK_RAW}};

inline constexpr number_pair directions[]{{sd_receive, SHUT_RD}, {sd_send, SHUT_WR}, {sd_both, SHUT_RDWR}};

inline constexpr number_pair message_flags[]{
    {msg_oob, MSG_OOB}, {msg_peek, MSG_PEEK}, {msg_dontroute, MSG_DONTROUTE}};

inline constexpr number_pair tcp_options[]{{tcp_nodelay, TCP_NODELAY}};

inline constexpr number_pair socket_options[]{
    {so_debug, SO_DEBUG},         {so_acceptconn, SO_ACCEPTCONN}, {so_reuseaddr, SO_REUSEADDR},
    {so_keepalive, SO_KEEPALIVE}, {so_dontroute, SO_DONTROUTE},   {so_broadcast, SO_BROADCAST},
    {so_oobinline, SO_OOBINLINE}, {so_sndbuf, SO_SNDBUF},         {so_rcvbuf, SO_RCVBUF},
    {so_sndtimeo, SO_SNDTIMEO},   {so_rcvtimeo, SO_RCVTIMEO},     {so_error, SO_ERROR},
    {so_type, SO_TYPE},
};

inline constexpr number_pair errors[]{
    {no_error, 0},
    {wsaeintr, EINTR},
    {wsaeacces, EACCES},
    {wsaeacces, EPERM},
    {wsaefault, EFAULT},
    {wsaeinval, EINVAL},
    {wsaemfile, EMFILE},
    {wsaemfile, ENFILE},
    {wsaewouldblock, EWOULDBLOCK},
    {wsaewouldblock, EINPROGRESS},
    {wsaealready, EALREADY},
    {wsaenotsock, ENOTSOCK},
    {wsaenotsock, EBADF},
    {wsaedestaddrreq, EDESTADDRREQ},
    {wsaemsgsize, EMSGSIZE},
    {wsaeprototype, EPROTOTYPE},
    {wsaenoprotoopt, ENOPROTOOPT},
    {wsaeprotonosupport, EPROTONOSUPPORT},
    {wsaesocktnosupport, ESOCKTNOSUPPORT},
    {wsaeopnotsupp, EOPNOTSUPP},
    {wsaeafnosupport, EAFNOSUPPORT},
    {wsaeaddrinuse, EADDRINUSE},
    {wsaeaddrnotavail, EADDRNOTAVAIL},
    {wsaenetdown, ENETDOWN},
    {wsaenetunreach, ENETUNREACH},
    {wsaenetreset, ENETRESET},
    {wsaeconnaborted, ECONNABORTED},
    {wsaeconnreset, ECONNRESET},
    {wsaenobufs, ENOBUFS},
    {wsaenobufs, ENOMEM},
    {wsaeisconn, EISCONN},
    {wsaenotconn, ENOTCONN},
    {wsaeshutdown, EPIPE},
    {wsaetimedout, ETIMEDOUT},
    {wsaeconnrefused, ECONNREFUSED},
    {wsaehostdown, EHOSTDOWN},
    {wsaehostunreach, EHOSTUNREACH},
};

} // namespace smsbot::net::native
