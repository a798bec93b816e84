#include "messaging/suppliers.h"

#include "app/services/notifier_ini.h"
#include "platform/os/clock.h"
#include "platform/text/display_mask.h"
#include "platform/text/gbk.h"
#include "platform/text/text.h"

#include <QCryptographicHash>

#include <algorithm>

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

QString id_form(const gateway_account& account, const QString& mobile, const QString& text)
{
    return "id=" + encoded(account.user) + "&pwd=" + encoded(account.password) + "&to=" + encoded(mobile) +
           "&content=" + encoded(text);
}

QString username_form(const gateway_account& account, const QString& mobile, const QString& text)
{
    return "username=" + encoded(account.organisation) + ":" + encoded(account.user) +
           "&password=" + encoded(account.password) + "&from=001&to=" + encoded(mobile) +
           "&content=" + encoded(text) + "&presendTime=" + encoded(format_date_time(current_time()));
}

QString sn_form(const gateway_account& account, const QString& mobile, const QString& text)
{
    return "sn=" + encoded(account.user) + "&pwd=" + encoded(account.password) +
           "&mobile=" + encoded(mobile) + "&content=" + encoded(text);
}

QString sn_form_with_digest(const gateway_account& account, const QString& mobile, const QString& text)
{
    gateway_account digested = account;
    digested.password = MDString(trim_blanks(account.user + account.password)).toUpper();
    return sn_form(digested, mobile, text);
}

QString refused(const QString& reason)
{
    return send_failure_prefix.toString() + reason;
}

QString by_leading_code(const http::answer& answer)
{
    static const QHash<QString, QString> results{
        {"000", " "},
        {"-01", refused("当前账号余额不足！")},
        {"-02", refused("当前用户ID错误！")},
        {"-03", refused("当前密码错误！")},
        {"-04", refused("参数不够或参数内容的类型错误！")},
    };
    return results.value(trim_blanks(QString::fromUtf8(answer.body)).left(3), refused("其它错误！"));
}

QString by_status_200(const http::answer& answer)
{
    if (answer.status == 200)
        return {};
    return refused("不能发送短信．\r\n网络问题！\r\n"
                   "或者是短信设置中设置的\"连接网址参数\"，连接网址的用户名及密码不对！");
}

QString by_status_2xx(const http::answer& answer)
{
    return answer.status / 100 == 2 ? QString() : refused("短信发送失败!");
}

QString by_status_and_code(const http::answer& answer)
{
    static const QHash<QString, QString> results{
        {"-1", refused("短信发送失败!")},
        {"-2", refused("连接网址参数错误!")},
        {"-3", refused("连接网址参数错误!")},
    };
    const QString result = by_status_2xx(answer);
    return result.isEmpty() ? results.value(QString::fromUtf8(answer.body).trimmed()) : result;
}

} // namespace

QString supplier::standard_address() const
{
    const QString host = or_empty(notifier_ini().read("gateway/" + host_key)).trimmed();
    return host.isEmpty() ? QString() : "http://" + host + address_after_host;
}

std::span<const supplier> suppliers()
{
    static const supplier all[]{
        {.name = "吉信通",
         .host_key = "host_jxt",
         .address_after_host = ":8009/sys_port/gateway/?",
         .query = id_form,
         .send_result = by_leading_code},
        {.name = "三三得玖",
         .host_key = "host_33e9",
         .address_after_host = "/GsmsHttp?",
         .query = username_form,
         .send_result = by_status_200,
         .needs_organisation = true},
        {.name = "快易通",
         .host_key = "host_kyt",
         .address_after_host = "/z_mdsmssend.aspx?",
         .query = sn_form_with_digest,
         .send_result = by_status_and_code},
        {.name = "万信通",
         .host_key = "host_kyt",
         .address_after_host = "/z_send.aspx?",
         .query = sn_form,
         .send_result = by_status_and_code},
    };
    return all;
}

const supplier& supplier_named(const QString& name)
{
    static const supplier unknown{.query = id_form, .send_result = by_status_2xx};
    const auto found = std::ranges::find(suppliers(), name, &supplier::name);
    return found != suppliers().end() ? *found : unknown;
}

} // namespace smsbot
