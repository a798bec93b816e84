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
    return send_request(prepare_request(message));
}

// The account is read once, so that the answer is judged by the supplier whose form was sent.
gateway_request prepare_request(const QString& message)
{
    const auto account = gateway_account::read();
    return {account.supplier, request_address(account, message)};
}

QString send_request(const gateway_request& request)
{
    const http::answer answer = http::get(request.address, gnv_gvar->gateway_time_limit);
    return supplier_named(request.supplier).send_result(answer);
}

} // namespace smsbot
