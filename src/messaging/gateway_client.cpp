#include "messaging/gateway_client.h"

#include "app/services/gnv_gvar.h"
#include "messaging/gateway_settings.h"
#include "messaging/suppliers.h"

namespace smsbot {
namespace {

QString request_address(const gateway_account& account, const QString& message)
{
    const qsizetype split = message.indexOf(u';');
    const QString mobile = split < 0 ? "" : message.first(split);
    return account.address +
           supplier_named(account.supplier).query(account, mobile, message.sliced(split + 1));
}

} // namespace

QString f_ms_http_get_parm(const QString& message)
{
    return request_address(gateway_account::read(), message);
}

QString f_ms_http_send_mess(const QString& message)
{
    // Read once, so that the answer is judged by the supplier whose form was sent.
    const auto account = gateway_account::read();
    const http::answer answer = http::get(request_address(account, message), gnv_gvar->gateway_time_limit);
    return supplier_named(account.supplier).send_result(answer);
}

} // namespace smsbot
