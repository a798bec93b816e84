#pragma once

#include "net/socketraw.h"

namespace smsbot::net {

// One socket handle with the operations of socketraw. It does not own the socket: neither a new handle nor
// the end of the object closes it, only of_closesocket() does.
class socket {
public:
    static constexpr qint16 ii_sock_stream = sock_stream;
    static constexpr qint16 ii_sock_dgram = sock_dgram;
    static constexpr qint16 ii_af_inet = af_inet;
    static constexpr qint16 ii_so_type = so_type;
    static constexpr qint16 ii_ipproto_tcp = ipproto_tcp;
    static constexpr qint16 ii_ipproto_udp = ipproto_udp;
    static constexpr qint16 ii_sol_socket = sol_socket;

    quint16 of_create_socket(qint16 type);
    // Takes over a socket that was made elsewhere, such as by of_accept().
    void of_set_handle(quint16 handle);
    quint16 of_get_handle() const { return iui_socket_; }
    // ii_ipproto_tcp or ii_ipproto_udp; 0 before the first socket of either kind.
    qint16 ii_protocol() const { return ii_protocol_; }
    qint16 of_closesocket() const;

    qint16 of_bind(quint32 address, qint16 port) const;
    qint16 of_listen(qint16 backlog) const;
    quint16 of_accept(quint32& address, qint16& port) const;
    qint16 of_connect(quint32 address, qint16 port) const;
    qint16 of_shutdown(qint16 how) const;
    qint16 of_getsockname(quint32& address, qint16& port) const;
    qint16 of_getpeername(quint32& address, qint16& port) const;

    qint16 of_recv(QByteArray& buffer, qint16 length, qint16 flags) const;
    qint16 of_recvfrom(QByteArray& buffer, qint16 length, qint16 flags, quint32& address, qint16& port) const;
    qint16 of_send(const QByteArray& data, qint16 length, qint16 flags) const;
    qint16 of_sendto(const QByteArray& data, qint16 length, qint16 flags, quint32 address, qint16 port) const;

    qint16 of_getsockopt(qint16 level, qint16 option, qint16& value, linger& record) const;
    qint16 of_setsockopt(qint16 level, qint16 option, qint16 value, linger record) const;
    qint16 of_ioctlsocket(qint32 command, quint32& argument) const;
    qint16 of_async_select(QObject* window, quint16 message, qint32 events) const;

private:
    void note_protocol(qint16 type);

    socketraw inv_socketraw_;
    quint16 iui_socket_ = invalid_socket;
    qint16 ii_protocol_ = 0;
};

} // namespace smsbot::net
