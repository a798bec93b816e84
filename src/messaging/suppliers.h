#pragma once

#include "messaging/gateway_settings.h"
#include "platform/http/http.h"

#include <span>

namespace smsbot {

// A send result is this followed by the reason when the message was refused; otherwise it is empty or a
// blank.
inline constexpr QStringView send_failure_prefix = u"err";

// How one SMS supplier's gateway is addressed and understood.
struct supplier {
    QString name;
    // The key under [gateway] in smsbot.ini that holds its host.
    QString host_key;
    QString address_after_host;
    // With every value in percent-encoded GBK.
    QString (*query)(const gateway_account& account, const QString& mobile, const QString& text);
    QString (*send_result)(const http::answer&);
    bool needs_organisation = false;

    // Empty while no host is set for it.
    QString standard_address() const;
};

std::span<const supplier> suppliers();

// By exact name. Any other name gets a nameless supplier that has no standard address, speaks the first one's
// form and is judged by the HTTP status alone.
const supplier& supplier_named(const QString& name);

} // namespace smsbot
