#include "net/native.h"
#include "net/native_entries.h"

#include <winsock2.h>

namespace smsbot::net::native {
namespace {

// Windows keeps the entry in storage of the calling thread, until that thread's next look-up.
template <class Entry, class Copy>
result<Copy> copied(Copy (*copy)(const Entry&), const Entry* found)
{
    if (!found)
        return {.error = static_cast<ws_error>(WSAGetLastError())};
    return {copy(*found)};
}

} // namespace

result<ws_hostent> host_by_name(const char* name)
{
    return copied(copy_host<hostent>, gethostbyname(name));
}

result<ws_hostent> host_by_address(quint32 address)
{
    return copied(copy_host<hostent>,
                  gethostbyaddr(reinterpret_cast<const char*>(&address), sizeof address, AF_INET));
}

result<ws_protoent> protocol_by_name(const char* name)
{
    return copied(copy_protocol<protoent>, getprotobyname(name));
}

result<ws_protoent> protocol_by_number(qint16 number)
{
    return copied(copy_protocol<protoent>, getprotobynumber(number));
}

result<ws_servent> service_by_name(const char* name, const char* protocol)
{
    return copied(copy_service<servent>, getservbyname(name, protocol));
}

result<ws_servent> service_by_port(qint16 port, const char* protocol)
{
    return copied(copy_service<servent>, getservbyport(static_cast<quint16>(port), protocol));
}

quint32 parse_address(const char* text)
{
    return inet_addr(text);
}

} // namespace smsbot::net::native
