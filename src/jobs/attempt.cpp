#include "jobs/attempt.h"

#include "app/services/sqlca.h"
#include "messaging/gateway_client.h"
#include "messaging/suppliers.h"
#include "platform/database/transaction.h"
#include "platform/runtime/ending.h"
#include "platform/text/gbk.h"

namespace smsbot {
namespace {

// Far beyond any SMS. Without a limit, a request too long to be made would stay due and block all behind it.
constexpr qsizetype max_message_bytes = 32'767;

send_outcome send(const QString& mobile, const nullable_text& text)
{
    if (!text)
        return {"短信内容为空值，未发送。"};
    // The gateway client would take what follows the ";" for the beginning of the text.
    if (mobile.contains(u';'))
        return {"手机号码中含有分号，未发送。"};

    const QString message = mobile + u';' + *text;
    if (to_gbk(message).size() > max_message_bytes)
        return {"短信内容或号码过长，未发送。"};

    const QString result = f_ms_http_send_mess(message);
    if (result.startsWith(send_failure_prefix))
        return {result.sliced(send_failure_prefix.size())};
    return {};
}

// Nothing for a message that has certainly not gone out. A queued row may name no member.
QString unrecorded_message(const send_outcome& outcome, const QString& cust_no, const QString& mobile,
                           const nullable_text& text)
{
    if (!outcome.sent() && !outcome.in_doubt)
        return {};
    QString note = outcome.in_doubt ? "\n这条短信可能已经发出，未能记录。" : "\n这条短信已经发出，未能记录。";
    if (!cust_no.isEmpty())
        note += "会员：" + cust_no + "，";
    return note + "手机号码：" + mobile + "，短信内容：" + or_empty(text);
}

} // namespace

send_outcome attempt(const QString& cust_no, const QString& mobile, const nullable_text& text,
                     const std::function<bool(const send_outcome&)>& record)
{
    if (is_ending())
        throw sending_stopped();
    const auto commit = [&](const send_outcome& outcome) {
        commit_record([&] { return record(outcome); }, unrecorded_message(outcome, cust_no, mobile, text));
    };
    send_outcome outcome;
    try {
        outcome = send(mobile, text);
    } catch (const transport_error& error) {
        if (error.request_left())
            commit({.failure = "发送结果未知，短信可能已送达。" + error.text(), .in_doubt = true});
        throw;
    }
    commit(outcome);
    return outcome;
}

void commit_record(const std::function<bool()>& write, const QString& unrecorded)
{
    constexpr auto not_recorded = "不能保存短信发送记录：";
    write_scope record(SQLCA);
    try {
        if (write() && record.commit())
            return;
    } catch (const connection_lost& error) {
        // Not the error that waits for the server to return: the message has gone out unrecorded.
        throw script_error(error_number::database, not_recorded + error.text() + unrecorded);
    }
    throw script_error(error_number::database, not_recorded + SQLCA.SQLErrText + unrecorded);
}

} // namespace smsbot
