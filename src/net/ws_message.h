#pragma once

#include "net/ws_constants.h"

#include <QEvent>

namespace smsbot::net {

// What the receiver of an asynchronous look-up or select gets in customEvent().
struct ws_message : QEvent {
    static inline const auto event_type = static_cast<Type>(registerEventType());

    ws_message(quint16 number, quint16 handle, quint16 detail, ws_error error)
        : QEvent(event_type), message(number), wparam(handle), lparam(error << 16 | detail)
    {
    }

    // The number that the caller chose.
    quint16 message;
    // The handle of the request or of the socket.
    quint16 wparam;
    // The error in the high half; the length of the result, or the network event, in the low half.
    qint32 lparam;
};

} // namespace smsbot::net
