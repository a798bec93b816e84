#include "messaging/gateway_settings.h"

#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "messaging/suppliers.h"
#include "platform/database/sql_row.h"
#include "platform/text/text.h"

#include <cstring>
#include <optional>

namespace smsbot {
namespace {

bool a_tick_is_on = false;
std::optional<gateway_account> account_of_tick;

QString stored_setting(const char* parameter)
{
    return or_empty(gnv_function->of_get_sys_parm(parameter));
}

std::optional<gateway_account> read_account()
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
        return from(stored_setting);

    const auto decode = [&](const sql_row& row) {
        return from([&](const char* name) { return row.text_or_empty(name); });
    };
    return SQLCA.select_one("get_gateway_account", {}, decode);
}

} // namespace

QString gateway_setting(const char* parameter)
{
    if (account_of_tick) {
        const std::pair<const char*, const QString*> in_account[]{
            {gateway_parameter::supplier, &account_of_tick->supplier},
            {gateway_parameter::address, &account_of_tick->address},
            {gateway_parameter::organisation, &account_of_tick->organisation},
            {gateway_parameter::user, &account_of_tick->user},
            {gateway_parameter::password, &account_of_tick->password},
        };
        for (const auto& [name, value] : in_account) {
            if (std::strcmp(name, parameter) == 0)
                return *value;
        }
    }
    return stored_setting(parameter);
}

gateway_account gateway_account::read()
{
    if (account_of_tick)
        return *account_of_tick;
    std::optional<gateway_account> account = read_account();
    // One that could not be read is asked for again at the next message.
    if (account && a_tick_is_on)
        account_of_tick = account;
    return account.value_or(gateway_account());
}

tick_settings::tick_settings() : outermost_(!a_tick_is_on)
{
    if (!outermost_)
        return;
    // First, since it throws when the server has gone, and the destructor then does not run.
    gnv_function->of_read_all_mess_parms();
    a_tick_is_on = true;
}

tick_settings::~tick_settings()
{
    if (!outermost_)
        return;
    a_tick_is_on = false;
    account_of_tick.reset();
    gnv_function->of_forget_mess_parms();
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
