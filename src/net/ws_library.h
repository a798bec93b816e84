#pragma once

#include "net/ws_records.h"
#include "platform/runtime/seam.h"
#include "platform/text/text.h"

class QObject;

namespace smsbot::net {

// The entries of the socket library, except those for one socket, which socketraw declares. A failure is
// socket_error or no value, with the reason in the calling thread's wsWSAGetLastError().
namespace ws_library {

// ---- ws_library.cpp

// Gives the error itself, or 0. Most entries fail unless there have been more start-ups than clean-ups.
extern seam<qint16(qint16 version, wsadata& record)> wsWSAStartup;
qint16 wsWSACleanup();
qint16 wsWSAGetLastError();
void wsWSASetLastError(qint16 error);

// These concern the calls that hold up other threads. A cancelled call fails with wsaeintr; a look-up
// does so only when the resolver has answered.
qint16 wsWSAIsBlocking();
qint16 wsWSACancelBlockingCall();
qint16 wsWSAUnhookBlockingHook();

// inaddr_none for a text that is no address.
quint32 wsinet_addr(const QString& text);
nullable_text wsinet_ntoa(quint32 address);
quint32 wshtonl(quint32 value);
quint32 wsntohl(quint32 value);
qint16 wshtons(qint16 value);
qint16 wsntohs(qint16 value);

// Leaves the ready handles in each set, in their order, and counts them. A failure leaves the sets alone.
// A set may be null, but there has to be some socket to wait for.
qint32 wswsselect(ws_fd_set* read, ws_fd_set* write, ws_fd_set* error, timeval time_out);

// The halves of a ws_message's lparam.
inline qint16 WSAGetAsyncError(qint32 lparam)
{
    return static_cast<qint16>(lparam >> 16);
}

inline quint16 WSAGetAsyncBuflen(qint32 lparam)
{
    return static_cast<quint16>(lparam);
}

inline qint16 WSAGetSelectError(qint32 lparam)
{
    return WSAGetAsyncError(lparam);
}

inline quint16 WSAGetSelectEvent(qint32 lparam)
{
    return WSAGetAsyncBuflen(lparam);
}

inline qint32 WSOr(qint32 a, qint32 b)
{
    return a | b;
}

// ---- ws_library_lookups.cpp

// The length counts a terminator, and the buffer has to be that long already.
qint16 wsgethostname(QString& buffer, qint16 length);
std::optional<ws_hostent> wsgethostbyname(const QString& name);
std::optional<ws_hostent> wsgethostbyaddr(quint32 address);
std::optional<ws_protoent> wsgetprotobyname(const QString& name);
std::optional<ws_protoent> wsgetprotobynumber(qint16 number);
// An empty protocol stands for any.
std::optional<ws_servent> wsgetservbyname(const QString& name, const QString& protocol);
std::optional<ws_servent> wsgetservbyport(qint16 port, const QString& protocol);

// Each gives the handle of the request, or 0. The window later gets a ws_message on its own thread, and
// the buffer is filled just before. The buffer has to last until then, or until the request is cancelled
// or the window destroyed.
quint16 wsWSAAsyncGetHostByName(QObject* window, quint16 message, const QString& name, QByteArray& buffer,
                                qint16 length);
quint16 wswsaasyncgethostbyaddr(QObject* window, quint16 message, quint32 address, QByteArray& buffer,
                                qint16 length);
quint16 wsWSAAsyncGetProtoByName(QObject* window, quint16 message, const QString& name, QByteArray& buffer,
                                 qint16 length);
quint16 wsWSAAsyncGetProtoByNumber(QObject* window, quint16 message, qint16 number, QByteArray& buffer,
                                   qint16 length);
quint16 wsWSAAsyncGetServByName(QObject* window, quint16 message, const QString& name,
                                const QString& protocol, QByteArray& buffer, qint16 length);
quint16 wswsaasyncgetservbyport(QObject* window, quint16 message, qint16 port, const QString& protocol,
                                QByteArray& buffer, qint16 length);
qint16 wsWSACancelAsyncRequest(quint16 request);

// Nothing for a buffer that does not hold such an entry.
std::optional<ws_hostent> read_hostent(const QByteArray& buffer);
std::optional<ws_protoent> read_protoent(const QByteArray& buffer);
std::optional<ws_servent> read_servent(const QByteArray& buffer);

} // namespace ws_library

} // namespace smsbot::net
