#include "net/native.h"
#include "net/native_entries.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cerrno>
#include <vector>

namespace smsbot::net::native {
namespace {

// Runs one of the reentrant look-ups, which keep the entry's texts in storage of ours and may ask for more.
template <class Entry, class Copy>
result<Copy> look_up(Copy (*copy)(const Entry&), auto call)
{
    Entry entry{};
    Entry* found = nullptr;
    std::vector<char> storage(1024);
    while (call(&entry, storage.data(), storage.size(), &found) == ERANGE)
        storage.resize(2 * storage.size());
    if (!found)
        return {.error = wsano_data};
    return {copy(entry)};
}

ws_error from_resolver(int reason)
{
    switch (reason) {
    case HOST_NOT_FOUND:
        return wsahost_not_found;
    case TRY_AGAIN:
        return wsatry_again;
    case NO_DATA:
        return wsano_data;
    default:
        return wsano_recovery;
    }
}

result<ws_hostent> look_up_host(auto call)
{
    int reason = 0;
    auto host = look_up(copy_host<hostent>, [&](auto... out) { return call(out..., &reason); });
    if (host.error)
        host.error = from_resolver(reason);
    return host;
}

} // namespace

result<ws_hostent> host_by_name(const char* name)
{
    return look_up_host([&](auto... out) { return gethostbyname2_r(name, AF_INET, out...); });
}

result<ws_hostent> host_by_address(quint32 address)
{
    return look_up_host(
        [&](auto... out) { return gethostbyaddr_r(&address, sizeof address, AF_INET, out...); });
}

result<ws_protoent> protocol_by_name(const char* name)
{
    return look_up(copy_protocol<protoent>, [&](auto... out) { return getprotobyname_r(name, out...); });
}

result<ws_protoent> protocol_by_number(qint16 number)
{
    return look_up(copy_protocol<protoent>, [&](auto... out) { return getprotobynumber_r(number, out...); });
}

result<ws_servent> service_by_name(const char* name, const char* protocol)
{
    return look_up(copy_service<servent>,
                   [&](auto... out) { return getservbyname_r(name, protocol, out...); });
}

result<ws_servent> service_by_port(qint16 port, const char* protocol)
{
    return look_up(copy_service<servent>, [&](auto... out) {
        return getservbyport_r(static_cast<quint16>(port), protocol, out...);
    });
}

quint32 parse_address(const char* text)
{
    return inet_addr(text);
}

} // namespace smsbot::net::native
