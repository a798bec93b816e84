#include "messaging/gateway_settings.h"

#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "messaging/suppliers.h"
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

std::optional<account_part> gateway_account::missing() const
{
    const struct {
        const QString& value;
        bool needed;
        account_part part;
    } parts[]{
        {address, true, {gateway_parameter::address, "连接网址", "请输入连接网址参数！"}},
        {organisation,
         supplier_named(supplier).needs_organisation,
         {gateway_parameter::organisation, "机构ID", "请输入机构ID！"}},
        {user, true, {gateway_parameter::user, "登录用户", "请输入连接网址用户！"}},
        {password, true, {gateway_parameter::password, "密码", "请输入密码！"}},
    };
    for (const auto& [value, needed, part] : parts) {
        if (needed && is_blank(value))
            return part;
    }
    return std::nullopt;
}

std::optional<QString> missing_gateway_parameter()
{
    const std::optional<account_part> missing = gateway_account::read().missing();
    return missing ? std::optional<QString>(missing->parameter) : std::nullopt;
}

} // namespace smsbot
