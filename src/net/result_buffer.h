#pragma once

#include "net/ws_records.h"

#include <optional>

// How an entry stands in the buffer of an asynchronous look-up: as a CBOR array, whose first element names
// the kind of entry. The readers ignore what follows the array and give nothing for anything else.
namespace smsbot::net::result_buffer {

QByteArray pack(const ws_hostent& host);
QByteArray pack(const ws_protoent& protocol);
QByteArray pack(const ws_servent& service);

std::optional<ws_hostent> unpack_host(const QByteArray& buffer);
std::optional<ws_protoent> unpack_protocol(const QByteArray& buffer);
std::optional<ws_servent> unpack_service(const QByteArray& buffer);

} // namespace smsbot::net::result_buffer
