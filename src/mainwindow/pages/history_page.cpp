#include "mainwindow/pages/history_page.h"

#include "app/button_row.h"
#include "app/operator_action.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "controls/grid/uo_comctl_datetime.h"
#include "controls/grid/uo_dw.h"
#include "jobs/attempt.h"
#include "jobs/notification_kinds.h"
#include "jobs/queue.h"
#include "platform/database/like_pattern.h"
#include "platform/database/transaction.h"
#include "platform/http/http.h"
#include "platform/runtime/message_box.h"
#include "platform/text/text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace smsbot {
namespace {

std::vector<dw_code> source_captions()
{
    // Another system's rows, which the queue sends.
    std::vector<dw_code> codes{{"queue", "排队短信"}};
    for (const notification_kind* kind : kinds().all())
        codes.push_back({kind->key, kind->caption});
    return codes;
}

const data_object history(
    {.name = "dw_ms_send_histroy_hotel",
     .select = "history",
     .columns = {
         {.name = "flow_id", .type = dw_type::whole},
         {.name = "choose_item", .title = "选择", .width = 170, .edit = dw_edit::check_box, .editable = true},
         {.name = "region", .title = "状态", .width = 250, .codes = {{"1", "已发送"}, {"0", "未发送"}}},
         {.name = "send_date", .title = "时间", .width = 640, .type = dw_type::date_time},
         {.name = "source", .title = "类型", .width = 350, .codes = source_captions()},
         {.name = "cust_no", .title = "会员/单号", .width = 350},
         {.name = "mobile", .title = "手机号码", .width = 450},
         {.name = "mess", .title = "短信内容", .width = 640, .stretch = true},
         {.name = "error", .title = "上次失败原因", .width = 560},
         // The reason says so too.
         {.name = "in_doubt", .saved = false},
     }});

// A picker that holds no date leaves that end of the range open.
QDate day_of(uo_comctl_datetime* picker, QDate otherwise)
{
    const QDate day = picker->of_getdatetime().date();
    return day.isValid() ? day : otherwise;
}

} // namespace

history_page::history_page(std::function<job_context()> context, QWidget* parent)
    : QWidget(parent), context_(std::move(context))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(filter_frame());

    records_ = make_control<uo_dw>("dw_1", history.name(), this);
    records_->of_show_row_number(true);
    records_->of_set_grid_style();
    column->addWidget(records_, 1);
    column->addLayout(action_row());
}

QWidget* history_page::filter_frame()
{
    auto* frame = make_control<QGroupBox>("gb_7", "查询条件", this);
    first_day_ = make_control<uo_comctl_datetime>("uo_2", frame);
    last_day_ = make_control<uo_comctl_datetime>("uo_3", frame);
    state_ = make_control<QComboBox>("ddlb_1", frame);
    state_->addItem("全部", "");
    state_->addItem("已发送", "1");
    state_->addItem("未发送", "0");
    mobile_ = make_control<QLineEdit>("sle_mobile", frame);
    mobile_->setPlaceholderText("号码或它的前几位");

    auto* row = new QHBoxLayout(frame);
    const auto add = [&](const char* name, const char* caption, QWidget* control) {
        row->addWidget(make_control<QLabel>(name, caption, frame));
        row->addWidget(control);
        row->addSpacing(4);
    };
    add("st_15", "日期：", first_day_);
    add("st_24", "至", last_day_);
    add("st_25", "状态：", state_);
    add("st_26", "手机号码：", mobile_);
    add_button(row, "cb_1", "查询", this, refused_while_waiting([this] { query(); }));
    return frame;
}

QLayout* history_page::action_row()
{
    progress_ = make_control<QProgressBar>("hpb_send", this);
    progress_->setFormat("%v / %m");

    auto* row = new QHBoxLayout;
    add_button(row, "cb_2", "全选未发送", this, [this] { choose_unsent(true); });
    add_button(row, "cb_3", "全部不选", this, [this] { choose_unsent(false); });
    add_button(row, "cb_4", "发送所选", this, refused_while_waiting([this] { send_chosen(); }));
    row->addSpacing(8);
    row->addWidget(make_control<QLabel>("st_27", "发送进度：", this));
    row->addWidget(progress_, 1);
    row->addSpacing(8);
    add_button(row, "cb_5", "删除所选", this, refused_while_waiting([this] { delete_chosen(); }));
    add_button(row, "cb_11", "清空记录", this, refused_while_waiting([this] { clear_all(); }));
    return row;
}

// An empty grid would say that nothing has been sent today. Turned to while the sending waits, the page is
// filled when the wait is over.
void history_page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    once_nothing_waits(this, [this] {
        if (!queried_ && isVisible())
            query();
    });
}

void history_page::query()
{
    queried_ = true;
    records_->Retrieve(
        {{"start", day_of(first_day_, QDate(1900, 1, 1)).startOfDay()},
         {"end", std::min(day_of(last_day_, QDate(9999, 1, 1)), QDate(9999, 1, 1)).addDays(1).startOfDay()},
         {"state", state_->currentData().toString()},
         {"mobile", like_beginning_with(trim_blanks(mobile_->text()))}});
}

bool history_page::is_unsent(int row) const
{
    return records_->GetItemString(row, "region") != "1";
}

bool history_page::is_in_doubt(int row) const
{
    return records_->GetItemString(row, "in_doubt") == "1";
}

// A row in doubt may already have reached its phone, so it is chosen only one by one.
void history_page::choose_unsent(bool chosen)
{
    for (int row = 1; row <= records_->RowCount(); ++row) {
        if (is_unsent(row) && !(chosen && is_in_doubt(row)))
            records_->SetItem(row, "choose_item", chosen ? "1" : "0");
    }
}

std::vector<history_page::chosen_row> history_page::chosen_unsent() const
{
    std::vector<chosen_row> chosen;
    for (int row = records_->RowCount(); row >= 1; --row) {
        if (is_unsent(row) && records_->GetItemString(row, "choose_item") == "1")
            chosen.push_back(
                {records_->GetItemNumber(row, "flow_id").value_or(0).to_whole(), is_in_doubt(row)});
    }
    if (chosen.empty())
        tell_operator("请先选择未发送的短信！");
    return chosen;
}

void history_page::send_chosen()
{
    std::vector<chosen_row> chosen = chosen_unsent();
    if (chosen.empty() || !gateway_is_set_up())
        return;
    const auto doubted = std::ranges::count_if(chosen, &chosen_row::in_doubt);
    const bool doubt_accepted =
        doubted == 0 || confirm(gnv_gvar->is_msg_title,
                                QString("所选短信中有 %1 条发送结果未知，可能已经送达。\n仍要再次发送这 %1 "
                                        "条吗？选“否”只发送其余的。")
                                    .arg(doubted),
                                box_icon::exclamation);
    if (!doubt_accepted) {
        std::erase_if(chosen, [](const chosen_row& row) { return row.in_doubt; });
        if (chosen.empty())
            return;
    }

    int sent = 0;
    int failed = 0;
    int undecided = 0;
    progress_->setRange(0, static_cast<int>(chosen.size()));
    progress_->setValue(0);
    std::optional<transport_error> unreachable;
    try {
        // Only while rows go out: a box left open before or after must not hold the automatic sending.
        const auto ended = qScopeGuard([this] { emit sending_ended(); });
        const QScopedValueRollback sending(sending_, true);
        for (const chosen_row& row : chosen) {
            const hand_send result = send_by_hand(context_(), row.flow_id, doubt_accepted);
            if (result.outcome)
                ++(result.outcome->sent() ? sent : failed);
            undecided += result.undecided ? 1 : 0;
            progress_->setValue(progress_->value() + 1);
        }
    } catch (const transport_error& error) {
        // The gateway that fails one row would fail the rest as well.
        unreachable = error;
    } catch (const sending_stopped&) {
        // The program is ending.
        return;
    } catch (const std::exception&) {
        // What went out before the error must not go on looking unsent.
        query();
        throw;
    }
    query();
    // Left unsent: sending it might text a member twice.
    const QString undecided_note =
        undecided == 0 ? QString()
                       : QString("\n另有 %1 条无法确认是否已经发过，没有发送，请稍后再试。").arg(undecided);
    if (!unreachable) {
        tell_operator(QString("发送完毕：成功 %1 条，失败 %2 条。").arg(sent).arg(failed) + undecided_note);
        return;
    }

    // A request that left has been recorded as failed, its result unknown.
    const bool in_doubt = unreachable->request_left();
    if (in_doubt) {
        ++failed;
        progress_->setValue(progress_->value() + 1);
    }
    const int untried = static_cast<int>(chosen.size()) - progress_->value();
    tell_operator(QString("发送已停止：%1。\n%2\n本次成功 %3 条，失败 %4 条，还有 %5 条未发送。%6")
                      .arg(in_doubt ? "短信网关没有完整应答" : "无法连接短信网关", unreachable->text())
                      .arg(sent)
                      .arg(failed)
                      .arg(untried)
                      .arg(in_doubt ? "\n其中失败的 1 条发送结果未知，短信可能已送达。" : "") +
                  undecided_note);
}

void history_page::delete_chosen()
{
    const std::vector<chosen_row> chosen = chosen_unsent();
    if (chosen.empty() ||
        !confirm(gnv_gvar->is_msg_title, QString("确定要删除所选的 %1 条未发送短信吗？").arg(chosen.size())))
        return;
    write_scope deleting(SQLCA);
    finish_deleting(deleting, std::ranges::all_of(chosen, [](const chosen_row& row) {
                        return SQLCA.execute("delete_unsent_message", {{"flow_id", row.flow_id}});
                    }));
}

void history_page::clear_all()
{
    if (confirm(gnv_gvar->is_msg_title,
                "确定要清空全部发送记录吗？\n不在当前列表中的记录和还在排队的短信也会被删除。")) {
        write_scope deleting(SQLCA);
        finish_deleting(deleting, SQLCA.execute("clear_history"));
    }
}

// All the chosen rows or none.
void history_page::finish_deleting(write_scope& deleting, bool deleted)
{
    if (!deleted || !deleting.commit()) {
        SQLCA.rollback();
        tell_operator("删除失败：" + SQLCA.SQLErrText);
    }
    query();
}

} // namespace smsbot
