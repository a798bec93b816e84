#pragma once

#include <QString>
#include <QtGlobal>

namespace smsbot {

// The gateway account, as names of the point-of-sale system's parameters.
namespace gateway_parameter {
inline constexpr auto supplier = "mess_supplier";
// Up to and including the "?" that opens the query.
inline constexpr auto address = "link_net_ref";
inline constexpr auto organisation = "link_net_id";
inline constexpr auto user = "link_net_user";
inline constexpr auto password = "link_net_pass";
inline constexpr auto signature = "link_net_messname";
} // namespace gateway_parameter

// One of the above, read anew but for the account that a tick_settings keeps; empty when it is not set.
QString gateway_setting(const char* parameter);

// The account that every request is built from.
struct gateway_account {
    QString supplier;
    QString address;
    // Only a supplier that needs_organisation sends it.
    QString organisation;
    QString user;
    QString password;

    // In one round trip where it can be, and once while a tick_settings lives.
    static gateway_account read();
};

// For as long as it lives, the notifier's settings are read in one statement and the gateway account once:
// every job of a tick asks for them again. What a tick writes, such as a switch stored for the first time, it
// reads back.
class tick_settings {
public:
    tick_settings();
    ~tick_settings();
    Q_DISABLE_COPY_MOVE(tick_settings)

private:
    // A scope inside another leaves the reading to it.
    bool outermost_;
};

} // namespace smsbot
