#pragma once

#include <QtGlobal>

// The numbers of Windows Sockets. Callers use them on every system; the native layer translates.
namespace smsbot::net {

inline constexpr qint16 socket_error = -1;
inline constexpr quint16 invalid_socket = 0xFFFF;
inline constexpr quint32 inaddr_none = 0xFFFFFFFF;
inline constexpr qint16 version_1_1 = 0x0101;
inline constexpr int fd_setsize = 128;

inline constexpr qint16 af_inet = 2;
enum : qint16 { sock_stream = 1, sock_dgram = 2, sock_raw = 3 };
enum : qint16 { ipproto_tcp = 6, ipproto_udp = 17 };
enum : qint16 { sd_receive = 0, sd_send = 1, sd_both = 2 };
enum : qint16 { msg_oob = 1, msg_peek = 2, msg_dontroute = 4 };
enum : qint32 { fionbio = static_cast<qint32>(0x8004667E), fionread = 0x4004667F, siocatmark = 0x40047307 };
enum : qint32 { fd_read = 1, fd_write = 2, fd_oob = 4, fd_accept = 8, fd_connect = 16, fd_close = 32 };

// The options of the level ipproto_tcp.
inline constexpr qint16 tcp_nodelay = 1;

inline constexpr qint16 sol_socket = static_cast<qint16>(0xFFFF);
// The options of the level sol_socket. Time-outs are in milliseconds, 0 for none.
enum : qint16 {
    so_debug = 0x0001,
    so_acceptconn = 0x0002,
    so_reuseaddr = 0x0004,
    so_keepalive = 0x0008,
    so_dontroute = 0x0010,
    so_broadcast = 0x0020,
    so_linger = 0x0080,
    so_dontlinger = ~so_linger,
    so_oobinline = 0x0100,
    so_sndbuf = 0x1001,
    so_rcvbuf = 0x1002,
    so_sndtimeo = 0x1005,
    so_rcvtimeo = 0x1006,
    so_error = 0x1007,
    so_type = 0x1008,
};

enum ws_error : qint16 {
    no_error = 0,
    wsaeintr = 10004,
    wsaeacces = 10013,
    wsaefault = 10014,
    wsaeinval = 10022,
    wsaemfile = 10024,
    wsaewouldblock = 10035,
    wsaealready = 10037,
    wsaenotsock = 10038,
    wsaedestaddrreq = 10039,
    wsaemsgsize = 10040,
    wsaeprototype = 10041,
    wsaenoprotoopt = 10042,
    wsaeprotonosupport = 10043,
    wsaesocktnosupport = 10044,
    wsaeopnotsupp = 10045,
    wsaeafnosupport = 10047,
    wsaeaddrinuse = 10048,
    wsaeaddrnotavail = 10049,
    wsaenetdown = 10050,
    wsaenetunreach = 10051,
    wsaenetreset = 10052,
    wsaeconnaborted = 10053,
    wsaeconnreset = 10054,
    wsaenobufs = 10055,
    wsaeisconn = 10056,
    wsaenotconn = 10057,
    wsaeshutdown = 10058,
    wsaetimedout = 10060,
    wsaeconnrefused = 10061,
    wsaehostdown = 10064,
    wsaehostunreach = 10065,
    wsavernotsupported = 10092,
    wsanotinitialised = 10093,
    wsasyscallfailure = 10107,
    wsahost_not_found = 11001,
    wsatry_again = 11002,
    wsano_recovery = 11003,
    wsano_data = 11004,
};

} // namespace smsbot::net
