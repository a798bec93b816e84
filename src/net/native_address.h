#pragma once

#include "net/native.h"

#include <bit>

namespace smsbot::net::native {

// An endpoint as the system's calls take and give it. The arguments are sockaddr_in, sockaddr and the type of
// their length.
template <class Internet, class Generic, class Size>
class basic_socket_address {
public:
    explicit basic_socket_address(endpoint from = {})
    {
        address_.sin_family = af_inet;
        address_.sin_port = static_cast<quint16>(from.port);
        address_.sin_addr = std::bit_cast<decltype(address_.sin_addr)>(from.address);
    }

    Generic* get() { return reinterpret_cast<Generic*>(&address_); }

    endpoint to_endpoint() const
    {
        return {std::bit_cast<quint32>(address_.sin_addr), static_cast<qint16>(address_.sin_port)};
    }

    Size size = sizeof(Internet);

private:
    Internet address_{};
};

} // namespace smsbot::net::native
