#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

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

// A part of the account without which a request cannot be made.
struct account_part {
    // Its name among the point-of-sale system's parameters.
    const char* parameter;
    // As the gateway boxes name it.
    QString caption;
    // What the sending asks the operator for while the part is missing.
    QString request;
};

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

    // The first part that is blank, in the order of the gateway boxes: the address, the organisation where
    // the supplier needs one, the user and the password, all of which every supplier's request carries.
    std::optional<account_part> missing() const;
};

// The parameter of the first part that the stored account lacks.
std::optional<QString> missing_gateway_parameter();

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
