#pragma once

#include <QString>

// A message is the mobile number, ";" and the text. The gateway settings are read anew for each one.
namespace smsbot {

// The address that sends the message. It holds the password: never show or store it.
QString f_ms_http_get_parm(const QString& message);

// Sends the message with one request. The result is "err" and the reason when the gateway refused it, else an
// empty text or one blank. Throws transport_error when no complete answer came.
QString f_ms_http_send_mess(const QString& message);

} // namespace smsbot
