#pragma once

#include "net/native.h"

#include <QObject>

#include <functional>

namespace smsbot::net {

// One look-up on a worker thread. The worker touches neither the window nor the buffer: it only emits a
// signal, which Qt carries to the window's thread or drops when the window has gone.
class async_request : public QObject {
    Q_OBJECT

public:
    using answer = native::result<QByteArray>;

    struct destination {
        QObject* window;
        quint16 message;
        QByteArray* buffer;
        qint16 length;
    };

    // Gives the request's handle, which is never 0.
    static native::result<quint16> start(const destination& to, std::function<answer()> look_up);
    // False when there is no such request, or no longer.
    static bool cancel(quint16 handle);

signals:
    void answered(const QByteArray& entry, qint16 error);
};

} // namespace smsbot::net
