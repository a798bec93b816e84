#pragma once

#include "net/ws_records.h"

class QObject;

namespace smsbot::net {

// The library's entries for one socket. They give 0 or the number of bytes moved; a failure is socket_error,
// or invalid_socket in place of a handle, with the reason in winsock::of_getlasterror(). A buffer has to be
// as long as the length given with it, and keeps its size.
class socketraw {
public:
    quint16 wssocket(qint16 family, qint16 type, qint16 protocol) const;
    qint16 wsclosesocket(quint16 handle) const;

    qint16 wsbind(quint16 handle, quint32 address, qint16 port, qint16 protocol) const;
    qint16 wslisten(quint16 handle, qint16 backlog) const;
    // The connection takes over the listener's blocking mode and asynchronous select.
    quint16 wsaccept(quint16 handle, quint32& address, qint16& port) const;
    qint16 wsconnect(quint16 handle, quint32 address, qint16 port) const;
    qint16 wsshutdown(quint16 handle, qint16 how) const;
    qint16 wsgetsockname(quint16 handle, quint32& address, qint16& port) const;
    qint16 wsgetpeername(quint16 handle, quint32& address, qint16& port) const;

    qint16 wsrecv(quint16 handle, QByteArray& buffer, qint16 length, qint16 flags) const;
    qint16 wsrecvfrom(quint16 handle, QByteArray& buffer, qint16 length, qint16 flags, quint32& address,
                      qint16& port) const;
    qint16 wssend(quint16 handle, const QByteArray& data, qint16 length, qint16 flags) const;
    qint16 wssendto(quint16 handle, const QByteArray& data, qint16 length, qint16 flags, quint32 address,
                    qint16 port) const;

    // so_linger uses the record and every other option the value, which reads as 32767 at most.
    qint16 wsgetsockopt(quint16 handle, qint16 level, qint16 option, qint16& value, linger& record) const;
    qint16 wssetsockopt(quint16 handle, qint16 level, qint16 option, qint16 value, linger record) const;
    qint16 wsioctlsocket(quint16 handle, qint32 command, quint32& argument) const;

    // Makes the socket non-blocking and posts a ws_message for each of the events; no events ends that. The
    // window has to live on the thread that works with the socket.
    qint16 wsWSAAsyncSelect(quint16 handle, QObject* window, quint16 message, qint32 events) const;
};

} // namespace smsbot::net
