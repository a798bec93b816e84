#pragma once

#include "net/socket.h"

namespace smsbot::net {

class socketstream : public socket {
public:
    socketstream() { of_create_socket(ii_sock_stream); }
};

} // namespace smsbot::net
