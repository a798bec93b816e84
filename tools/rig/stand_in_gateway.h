#pragma once

#include "rig/loopback_socket.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace smsbot::rig {

struct received_sms {
    // The path and query as they came over the wire.
    QByteArray target;
    QString mobile;
    QString text;
};

struct gateway_reply {
    enum behaviour { answer, hang, hang_up };

    behaviour what = answer;
    int status = 200;
    QByteArray body;

    // What the supplier whose form the request has says on success.
    static gateway_reply accepting(const received_sms& sms);
};

// An SMS gateway on loopback that understands the four suppliers' forms. It serves from a thread of its own,
// since the program blocks while it sends.
class stand_in_gateway {
public:
    // Runs in the gateway's thread, after the message has been noted as received.
    using responder = std::function<gateway_reply(const received_sms&)>;

    stand_in_gateway() { start(); }
    ~stand_in_gateway() { stop(); }

    // While stopped it refuses connections but keeps its port.
    void start();
    void stop();

    QString host() const;
    // What an operator would enter as the gateway address.
    QString address() const { return "http://" + host() + "/z_send.aspx?"; }

    void respond_with(responder respond);
    void always(const gateway_reply& reply);

    // Connections that brought no request. The program makes one at the start of every tick.
    int checks() const { return checks_; }
    std::vector<received_sms> received() const;
    // "mobile;text" for each message since the last call.
    QStringList take_messages();

private:
    void serve();

    const loopback_socket reserved_port_ = loopback_socket::bound_to(0);
    std::optional<loopback_socket> listener_;
    std::thread thread_;
    std::atomic<int> checks_ = 0;

    mutable std::mutex mutex_;
    responder respond_ = gateway_reply::accepting;
    std::vector<received_sms> received_;
};

} // namespace smsbot::rig
