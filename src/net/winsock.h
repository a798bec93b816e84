#pragma once

#include "net/ws_library.h"

namespace smsbot::net {

class socket;

// The set is the first fd_count sockets; the rest of the array may hold anything.
struct fd_set {
    qint16 fd_count = 0;
    std::array<socket*, fd_setsize> fd_array{};
};

// Starts the socket library, which then stays started until the process ends. If that fails the operator is
// told and the operations fail. See ws_library for what their arguments and results mean.
class winsock {
public:
    // Longer names and lists are cut. The readers keep every kind of entry within the host's limits.
    static constexpr qint16 ii_host_name_len = 255;
    static constexpr qint16 ii_host_alias_slots = 32;
    static constexpr qint16 ii_host_addr_slots = 32;
    static constexpr qint16 ii_proto_name_len = 64;
    static constexpr qint16 ii_proto_alias_slots = 16;
    static constexpr qint16 ii_serv_name_len = 64;
    static constexpr qint16 ii_serv_alias_slots = 16;

    winsock();
    ~winsock();
    Q_DISABLE_COPY_MOVE(winsock)

    // An empty record when the host is not found.
    ws_hostent of_gethostbyname(const QString& name) const;
    std::optional<ws_hostent> of_gethostbyaddr(quint32 address) const;
    qint16 of_gethostname(QString& buffer, qint16 length) const
    {
        return ws_library::wsgethostname(buffer, length);
    }
    std::optional<ws_protoent> of_getprotobyname(const QString& name) const;
    std::optional<ws_protoent> of_getprotobynumber(qint16 number) const;
    std::optional<ws_servent> of_getservbyname(const QString& name, const QString& protocol) const;
    std::optional<ws_servent> of_getservbyport(qint16 port, const QString& protocol) const;

    quint16 of_async_gethostbyname(QObject* window, quint16 message, const QString& name, QByteArray& buffer,
                                   qint16 length) const;
    quint16 of_async_gethostbyaddr(QObject* window, quint16 message, quint32 address, QByteArray& buffer,
                                   qint16 length) const;
    quint16 of_async_getprotobyname(QObject* window, quint16 message, const QString& name, QByteArray& buffer,
                                    qint16 length) const;
    quint16 of_async_getservbyname(QObject* window, quint16 message, const QString& name,
                                   const QString& protocol, QByteArray& buffer, qint16 length) const;
    quint16 of_async_getservbyport(QObject* window, quint16 message, qint16 port, const QString& protocol,
                                   QByteArray& buffer, qint16 length) const;
    // A buffer without such an entry gives a record whose names are ii_host_name_len blanks.
    ws_hostent of_read_hostent(const QByteArray& buffer) const;
    ws_protoent of_read_protoent(const QByteArray& buffer) const;
    ws_servent of_read_servent(const QByteArray& buffer) const;

    // Leaves the ready sockets at the front of each set, in their order. Throws script_error for a null
    // socket or an fd_count outside the array.
    qint32 of_select(fd_set* read, fd_set* write, fd_set* error, timeval time_out) const;

    quint32 of_inet_addr(const QString& text) const { return ws_library::wsinet_addr(text); }
    nullable_text of_inet_ntoa(quint32 address) const { return ws_library::wsinet_ntoa(address); }
    quint32 of_htonl(quint32 value) const { return ws_library::wshtonl(value); }
    quint32 of_ntohl(quint32 value) const { return ws_library::wsntohl(value); }
    qint16 of_htons(qint16 value) const { return ws_library::wshtons(value); }
    qint16 of_ntohs(qint16 value) const { return ws_library::wsntohs(value); }

    qint16 of_startup(qint16 version, wsadata& record) const
    {
        return ws_library::wsWSAStartup(version, record);
    }
    qint16 of_cleanup() const { return ws_library::wsWSACleanup(); }
    qint16 of_getlasterror() const { return ws_library::wsWSAGetLastError(); }
    void of_setlasterror(qint16 error) const { ws_library::wsWSASetLastError(error); }
    qint16 of_is_blocking() const { return ws_library::wsWSAIsBlocking(); }
    qint16 of_cancel_blocking_call() const { return ws_library::wsWSACancelBlockingCall(); }
    qint16 of_unhook_blocking_hook() const { return ws_library::wsWSAUnhookBlockingHook(); }

private:
    wsadata istr_wsadata_;
};

} // namespace smsbot::net
