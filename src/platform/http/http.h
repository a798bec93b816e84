#pragma once

#include "platform/runtime/script_error.h"

#include <QByteArray>

#include <chrono>

namespace smsbot {

// A request that got no complete answer. Its text never holds the address, which may carry a password.
class transport_error : public script_error {
public:
    transport_error(bool request_left, const QString& cause,
                    std::source_location where = std::source_location::current());

    // True when the server may have received the request and acted on it.
    bool request_left() const { return request_left_; }

private:
    bool request_left_;
};

namespace http {

struct answer {
    int status = 0;
    QByteArray body;
};

inline constexpr qsizetype max_answer_bytes = qsizetype{1024} * 1024;

// One GET of an http or https address on a connection of its own. It is never repeated, not even after a
// redirection. Throws transport_error.
answer get(const QString& url, std::chrono::milliseconds time_limit);

// Whether the server of an http or https address accepts a TCP connection. Sends nothing.
bool is_reachable(const QString& url, std::chrono::milliseconds time_limit);

} // namespace http
} // namespace smsbot
