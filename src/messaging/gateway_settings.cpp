#include "messaging/gateway_settings.h"

#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "platform/database/sql_row.h"
#include "platform/text/text.h"

namespace smsbot {

QString gateway_setting(const char* parameter)
{
    return or_empty(gnv_function->of_get_sys_parm(parameter));
}

gateway_account gateway_account::read()
{
    const auto from = [](auto value_of) {
        return gateway_account{.supplier = value_of(gateway_parameter::supplier),
                               .address = value_of(gateway_parameter::address),
                               .organisation = value_of(gateway_parameter::organisation),
                               .user = value_of(gateway_parameter::user),
                               .password = value_of(gateway_parameter::password)};
    };
    // Each of the retail edition's parameters may stand in either of two tables.
    if (on_edition(edition::retail))
        return from(gateway_setting);

    const auto decode = [&](const sql_row& row) {
        return from([&](const char* name) { return row.text_or_empty(name); });
    };
    return SQLCA.select_one("get_gateway_account", {}, decode).value_or(gateway_account());
}

} // namespace smsbot
