#pragma once

#include "net/ws_records.h"

#include <chrono>
#include <optional>
#include <span>

// The host's socket API, taking and giving the numbers of ws_constants.h. Safe on any thread.
namespace smsbot::net::native {

template <class Value>
struct result {
    Value value{};
    ws_error error = no_error;
};

// ---- native_sockets_*.cpp

using descriptor = qintptr;

struct endpoint {
    quint32 address = 0;
    qint16 port = 0;
};

enum class readiness { read, write, error };

struct interest {
    descriptor fd;
    readiness wanted;
    bool ready = false;
};

ws_error start(quint16 version, wsadata& record);
ws_error stop();

// New sockets never block: waiting is left to blocking_call, which can be cancelled.
result<descriptor> open(int type, int protocol);
result<descriptor> accept(descriptor fd, endpoint& peer);
ws_error close(descriptor fd);

ws_error bind(descriptor fd, endpoint local);
ws_error connect(descriptor fd, endpoint peer);
ws_error listen(descriptor fd, int backlog);
ws_error shutdown(descriptor fd, int how);
result<endpoint> local_endpoint(descriptor fd);
result<endpoint> peer_endpoint(descriptor fd);

// The number of bytes moved. A datagram that does not fit fills the buffer and gives wsaemsgsize.
result<int> receive(descriptor fd, std::span<char> buffer, int flags, endpoint& sender);
result<int> send(descriptor fd, std::span<const char> data, int flags, std::optional<endpoint> receiver);

result<int> option(descriptor fd, int level, int name);
ws_error set_option(descriptor fd, int level, int name, int value);
result<linger> linger_option(descriptor fd);
ws_error set_linger_option(descriptor fd, linger value);
ws_error set_non_blocking(descriptor fd);
// Answers fionread or siocatmark.
result<quint32> query(descriptor fd, qint32 command);

// Marks the interests that are ready. May return early with none.
ws_error wait(std::span<interest> interests, std::chrono::milliseconds limit);

// ---- native_lookups_*.cpp

result<ws_hostent> host_by_name(const char* name);
result<ws_hostent> host_by_address(quint32 address);
result<ws_protoent> protocol_by_name(const char* name);
result<ws_protoent> protocol_by_number(qint16 number);
// A null protocol stands for any.
result<ws_servent> service_by_name(const char* name, const char* protocol);
result<ws_servent> service_by_port(qint16 port, const char* protocol);
// inaddr_none for a text that is no address. Needs no start().
quint32 parse_address(const char* text);

// ---- native_echo_*.cpp

// Status and error are Windows' IP status codes.
struct echo_result {
    int replies = 0;
    // Of the first reply.
    quint32 status = 0;
    // Why there is no reply.
    qint32 error = 0;
};

// Nothing when the system does not let us send ICMP. Needs no start().
std::optional<echo_result> echo(quint32 address, QByteArrayView data, std::chrono::milliseconds limit);

} // namespace smsbot::net::native
