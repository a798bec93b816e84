#include "jobs/attempt.h"

#include "app/services/sqlca.h"
#include "messaging/gateway_client.h"
#include "messaging/suppliers.h"
#include "platform/database/transaction.h"
#include "platform/http/http.h"
#include "platform/runtime/ending.h"
#include "platform/text/gbk.h"

#include <deque>
#include <variant>

namespace smsbot {
namespace {

// Far beyond any SMS. Without a limit, a request too long to be made would stay due and block all behind it.
constexpr qsizetype max_message_bytes = 32'767;
constexpr auto not_recorded = "不能保存短信发送记录，短信暂停发送，数据库恢复写入后自动继续：";

// An outcome not yet written: that of the last message sent, or one that the database would not take.
struct unsettled {
    std::shared_ptr<message_record> record;
    std::optional<send_outcome> outcome;
    // For the operator to note down, should the program end before it is written.
    QString note;
};

// Kept until the next commit of a record, in the order of their answers. The program has one thread.
std::deque<unsettled>& earlier_outcomes()
{
    static std::deque<unsettled> outcomes;
    return outcomes;
}

bool writes_refused = false;
// Outside a round, nothing would write the last outcome.
int rounds_open = 0;

[[noreturn]] void refuse_records(const QString& note = {})
{
    writes_refused = true;
    throw records_refused(error_number::database, not_recorded + SQLCA.SQLErrText + note);
}

// Either why the message cannot go out as it stands, or the request that sends it.
std::variant<send_outcome, gateway_request> prepared(const QString& mobile, const nullable_text& text)
{
    const auto unsendable = [](const QString& reason) { return send_outcome{reason, false, true}; };
    if (!text)
        return unsendable("短信内容为空值，未发送。");
    // The gateway client would take what follows the ";" for the beginning of the text.
    if (mobile.contains(u';'))
        return unsendable("手机号码中含有分号，未发送。");

    const QString message = mobile + u';' + *text;
    if (to_gbk(message).size() > max_message_bytes)
        return unsendable("短信内容或号码过长，未发送。");
    return prepare_request(message);
}

send_outcome judged(const QString& result)
{
    if (result.startsWith(send_failure_prefix))
        return {result.sliced(send_failure_prefix.size())};
    return {};
}

// Nothing for a message that has certainly not gone out. A queued row may name no member.
QString note_on(const std::optional<send_outcome>& outcome, const QString& cust_no, const QString& mobile,
                const nullable_text& text)
{
    if (!outcome || (!outcome->sent() && !outcome->in_doubt))
        return {};
    QString note = outcome->in_doubt ? "\n这条短信可能已经发出，发送结果尚未记录。"
                                     : "\n这条短信已经发出，发送结果尚未记录。";
    if (!cust_no.isEmpty())
        note += "会员：" + cust_no + "，";
    return note + "手机号码：" + mobile + "，短信内容：" + or_empty(text);
}

// False when the database refuses. A lost connection keeps its own exception; any other is a fault of the
// program, which says what has gone out unrecorded. Writing that outcome again would fail again, so it is let
// go, and its record stays in doubt as after a crash.
bool settled(std::deque<unsettled>& outcomes, std::size_t pending)
{
    try {
        return outcomes[pending].record->settle(outcomes[pending].outcome);
    } catch (const connection_lost&) {
        throw;
    } catch (const std::exception& error) {
        const QString note = outcomes[pending].note;
        outcomes.erase(outcomes.begin() + static_cast<std::ptrdiff_t>(pending));
        throw script_error(error_number::database,
                           "不能保存短信发送记录：" + QString::fromUtf8(error.what()) + note);
    }
}

} // namespace

void write_earlier_outcomes()
{
    if (earlier_outcomes().empty())
        writes_refused = false;
    else
        commit_record([] { return true; });
}

bool database_takes_records()
{
    return !writes_refused;
}

send_outcome attempt(const QString& cust_no, const QString& mobile, const nullable_text& text,
                     const std::shared_ptr<message_record>& record)
{
    if (rounds_open == 0)
        throw script_error(error_number::unexpected, "程序错误：短信在发送轮次之外发送");
    if (is_ending()) {
        write_earlier_outcomes();
        throw sending_stopped();
    }
    const auto ready = prepared(mobile, text);
    if (const auto* refused = std::get_if<send_outcome>(&ready)) {
        commit_record([&] { return record->settle(*refused); });
        return *refused;
    }

    commit_record([&] { return record->claim(); });

    std::optional<send_outcome> outcome;
    std::exception_ptr failed_transport;
    try {
        outcome = judged(send_request(std::get<gateway_request>(ready)));
    } catch (const transport_error& error) {
        if (error.request_left())
            outcome = send_outcome{.failure = outcome_unknown + error.text(), .in_doubt = true};
        failed_transport = std::current_exception();
    }
    earlier_outcomes().push_back({record, outcome, note_on(outcome, cust_no, mobile, text)});
    // The caller ends its round on a transport error.
    if (failed_transport) {
        write_earlier_outcomes();
        std::rethrow_exception(failed_transport);
    }
    return *outcome;
}

void commit_record(const std::function<bool()>& write)
{
    auto& outcomes = earlier_outcomes();
    {
        write_scope record(SQLCA);
        for (std::size_t pending = 0; pending < outcomes.size(); ++pending) {
            if (!settled(outcomes, pending))
                refuse_records(outcomes[pending].note);
        }
        if (!write() || !record.commit())
            refuse_records(outcomes.empty() ? QString() : outcomes.front().note);
    }
    outcomes.clear();
    // A claim refused before is made again, and refused again, if its message is still due.
    writes_refused = false;
}

sending_round::sending_round()
{
    write_earlier_outcomes();
    ++rounds_open;
}

// Not after a refusal: the database would keep the program waiting for as long again.
sending_round::~sending_round()
{
    --rounds_open;
    if (earlier_outcomes().empty() || !database_takes_records())
        return;
    try {
        write_earlier_outcomes();
    } catch (...) {
        // The exception that leaves the round is the one to report. The outcome stays kept for the next
        // round, unless writing it was a fault of the program.
    }
}

void sending_round::end()
{
    write_earlier_outcomes();
}

} // namespace smsbot
