#pragma once

#include <QString>

// A message is the mobile number, ";" and the text. The gateway settings are read anew for each one.
namespace smsbot {

// The address that sends the message. It holds the password: never show or store it.
QString f_ms_http_get_parm(const QString& message);

// Sends the message with one request. The result is "err" and the reason when the gateway refused it, else an
// empty text or one blank. Throws transport_error when no complete answer came.
QString f_ms_http_send_mess(const QString& message);

// The same in two steps, so that everything that reads the database is done before the request is made.
struct gateway_request {
    QString supplier;
    // Holds the password, as above.
    QString address;
};
gateway_request prepare_request(const QString& message);
QString send_request(const gateway_request& request);

} // namespace smsbot
