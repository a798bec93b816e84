#include "messaging/gateway_client.h"

#include "messaging/gateway_settings.h"
#include "messaging/suppliers.h"
#include "platform/os/clock.h"
#include "platform/text/display_mask.h"
#include "platform/text/gbk.h"
#include "platform/text/text.h"

#include <QCryptographicHash>

namespace smsbot {
namespace {

QString encoded(const QString& value)
{
    return QString::fromLatin1(to_gbk(value).toPercentEncoding());
}

QString MDString(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(to_gbk(text), QCryptographicHash::Md5).toHex());
}

const supplier& stored_supplier()
{
    return supplier_named(gateway_setting(gateway_parameter::supplier));
}

QString request_address(const supplier& gateway, const QString& message)
{
    const qsizetype split = message.indexOf(u';');
    const QString user = gateway_setting(gateway_parameter::user);
    const QString password = gateway_setting(gateway_parameter::password);

    return gateway_setting(gateway_parameter::address) +
           gateway.query({
               .organisation = gateway.needs_organisation
                                   ? encoded(gateway_setting(gateway_parameter::organisation))
                                   : "",
               .user = encoded(user),
               .password = gateway.digests_password ? MDString(trim_blanks(user + password)).toUpper()
                                                    : encoded(password),
               .mobile = split < 0 ? "" : encoded(message.first(split)),
               .text = encoded(message.sliced(split + 1)),
               .time = encoded(format_date_time(current_time())),
           });
}

} // namespace

QString f_ms_http_get_parm(const QString& message)
{
    return request_address(stored_supplier(), message);
}

QString f_ms_http_send_mess(const QString& message)
{
    // Read once, so that the answer is judged by the supplier whose form was sent.
    const supplier& gateway = stored_supplier();
    return gateway.send_result(http::get(request_address(gateway, message), gateway_time_limit()));
}

} // namespace smsbot
