#include "net/socket.h"

namespace smsbot::net {

quint16 socket::of_create_socket(qint16 type)
{
    iui_socket_ = inv_socketraw_.wssocket(ii_af_inet, type, 0);
    note_protocol(type);
    return iui_socket_;
}

void socket::of_set_handle(quint16 handle)
{
    iui_socket_ = handle;
    qint16 type = 0;
    linger unused;
    of_getsockopt(ii_sol_socket, ii_so_type, type, unused);
    note_protocol(type);
}

void socket::note_protocol(qint16 type)
{
    if (type == ii_sock_stream)
        ii_protocol_ = ii_ipproto_tcp;
    else if (type == ii_sock_dgram)
        ii_protocol_ = ii_ipproto_udp;
}

qint16 socket::of_closesocket() const
{
    return inv_socketraw_.wsclosesocket(iui_socket_);
}

qint16 socket::of_bind(quint32 address, qint16 port) const
{
    return inv_socketraw_.wsbind(iui_socket_, address, port, ii_protocol_);
}

qint16 socket::of_listen(qint16 backlog) const
{
    return inv_socketraw_.wslisten(iui_socket_, backlog);
}

quint16 socket::of_accept(quint32& address, qint16& port) const
{
    return inv_socketraw_.wsaccept(iui_socket_, address, port);
}

qint16 socket::of_connect(quint32 address, qint16 port) const
{
    return inv_socketraw_.wsconnect(iui_socket_, address, port);
}

qint16 socket::of_shutdown(qint16 how) const
{
    return inv_socketraw_.wsshutdown(iui_socket_, how);
}

qint16 socket::of_getsockname(quint32& address, qint16& port) const
{
    return inv_socketraw_.wsgetsockname(iui_socket_, address, port);
}

qint16 socket::of_getpeername(quint32& address, qint16& port) const
{
    return inv_socketraw_.wsgetpeername(iui_socket_, address, port);
}

qint16 socket::of_recv(QByteArray& buffer, qint16 length, qint16 flags) const
{
    return inv_socketraw_.wsrecv(iui_socket_, buffer, length, flags);
}

qint16 socket::of_recvfrom(QByteArray& buffer, qint16 length, qint16 flags, quint32& address,
                           qint16& port) const
{
    return inv_socketraw_.wsrecvfrom(iui_socket_, buffer, length, flags, address, port);
}

qint16 socket::of_send(const QByteArray& data, qint16 length, qint16 flags) const
{
    return inv_socketraw_.wssend(iui_socket_, data, length, flags);
}

qint16 socket::of_sendto(const QByteArray& data, qint16 length, qint16 flags, quint32 address,
                         qint16 port) const
{
    return inv_socketraw_.wssendto(iui_socket_, data, length, flags, address, port);
}

qint16 socket::of_getsockopt(qint16 level, qint16 option, qint16& value, linger& record) const
{
    return inv_socketraw_.wsgetsockopt(iui_socket_, level, option, value, record);
}

qint16 socket::of_setsockopt(qint16 level, qint16 option, qint16 value, linger record) const
{
    return inv_socketraw_.wssetsockopt(iui_socket_, level, option, value, record);
}

qint16 socket::of_ioctlsocket(qint32 command, quint32& argument) const
{
    return inv_socketraw_.wsioctlsocket(iui_socket_, command, argument);
}

qint16 socket::of_async_select(QObject* window, quint16 message, qint32 events) const
{
    return inv_socketraw_.wsWSAAsyncSelect(iui_socket_, window, message, events);
}

} // namespace smsbot::net
