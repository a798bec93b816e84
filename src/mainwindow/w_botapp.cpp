#include "mainwindow/w_botapp.h"

#include "app/button_row.h"
#include "app/operator_action.h"
#include "app/services/application_names.h"
#include "app/services/edition.h"
#include "app/services/gb_setup_done.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "dialogs/window_frame.h"
#include "jobs/attempt.h"
#include "mainwindow/pages/daily_report_page.h"
#include "mainwindow/pages/gateway_page.h"
#include "mainwindow/pages/history_page.h"
#include "mainwindow/pages/notifications_page.h"
#include "messaging/gateway_settings.h"
#include "messaging/suppliers.h"
#include "platform/database/transaction.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "platform/runtime/ending.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/waiting.h"
#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <limits>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

constexpr auto first_tick = 1s;
constexpr std::chrono::milliseconds longest_check = 5s;
constexpr int preferred_width = 1000;
// Room for the title bar and the borders.
constexpr QSize window_decoration(16, 40);

bool operator_wants_to_exit()
{
    return confirm(gs_app_title, "提醒：退出后，短信将无法自动发送！\r\n您是否要退出程序？",
                   box_icon::exclamation);
}

QLabel* status_label(const QString& name, const QString& text, QColor colour, QWidget* parent)
{
    auto* label = make_control<QLabel>(name, text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

w_botapp::w_botapp(QWidget* parent) : w_main_tray(parent), is_stock_no(gnv_gvar->is_stock_no)
{
    setObjectName("w_botapp");
    setWindowTitle(gs_app_title);
    create_controls();
    adjust_to_edition();
    wf_load_settings();

    const QSize wanted = sizeHint().expandedTo({preferred_width, 0});
    resize(wanted.boundedTo(screen()->availableSize() - window_decoration));
    if (host::is_development_run() || gb_setup_done || !hide_to_tray())
        show();

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &w_botapp::tick);
    timer_->start(first_tick);
}

void w_botapp::create_controls()
{
    tabs_ = make_control<QTabWidget>("tab_1", this);
    notifications_ = make_control<notifications_page>("tabpage_1", tabs_);
    daily_report_ = make_control<daily_report_page>("tabpage_2", tabs_);
    gateway_ = make_control<gateway_page>("tabpage_3", tabs_);
    history_ = make_control<history_page>(
        "tabpage_4", [this] { return context(); }, tabs_);
    tabs_->addTab(notifications_, "自动短信");
    tabs_->addTab(daily_report_, "销售日报");
    tabs_->addTab(gateway_, "网关与启动");
    tabs_->addTab(history_, "发送记录");
    connect(gateway_, &gateway_page::supplier_chosen, this, &w_botapp::wf_set_supplier);
    connect(history_, &history_page::sending_ended, this, &w_botapp::exit_if_confirmed);

    QVBoxLayout* content = add_window_frame(this, "uo_leftbar", "uo_1").content;
    content->addWidget(tabs_, 1);

    auto* footer = new QHBoxLayout;
    content->addLayout(footer);
    reachable_ = status_label("st_32", "连接正常", QColor(0x10, 0x7C, 0x10), this);
    unreachable_ = status_label("st_31", "无法连接，短信暂停发送", QColor(0xC4, 0x2B, 0x1C), this);
    records_refused_ =
        status_label("st_records_refused", "数据库不能写入，短信暂停发送", QColor(0xC4, 0x2B, 0x1C), this);
    add_button<QPushButton>(footer, "cb_8", "测试连接", this,
                            refused_while_waiting([this] { test_connection(); }));
    footer->addWidget(make_control<QLabel>("st_30", "短信网关：", this));
    footer->addWidget(reachable_);
    footer->addWidget(unreachable_);
    footer->addWidget(records_refused_);
    footer->addStretch();
    add_button(footer, "cb_save", "保存设置", this, refused_while_waiting([this] { wf_save_settings(); }));
    add_button(footer, "cb_exit", "退出程序", this, &w_botapp::ask_to_exit);
}

void w_botapp::adjust_to_edition()
{
    is_branch_type = or_empty(registry::get(gnv_gvar->is_reg_key, "branchtype"));
    if (on_restaurant_database()) {
        is_branch_type = on_edition(edition::head_office) ? "1" : "0";
        const int page = tabs_->indexOf(daily_report_);
        tabs_->setTabVisible(page, false);
        // Ctrl+Tab would still turn to a page that is only hidden.
        tabs_->setTabEnabled(page, false);
    }
    notifications_->adjust_to_edition();
}

job_context w_botapp::context() const
{
    return {.signature = is_signature, .stock_no = is_stock_no, .send_mode = is_send_mode};
}

// The timer is off for as long as a tick lasts, so ticks never overlap. It stays off after any error but a
// transport failure, a lost database server or a database that takes no records: each passes by itself, and
// nothing is sent meanwhile. Any other error might have the same message sent at every tick.
//
// While the tick waits for the database or the gateway, the window handles events, the operator's included.
void w_botapp::tick()
{
    // Falling due while a manual send or an operator's action waits, it would run in the middle of that.
    if (history_->is_sending() || is_waiting()) {
        timer_->start(first_tick);
        return;
    }
    const auto exit = qScopeGuard([this] { exit_if_confirmed(); });
    const QScopedValueRollback ticking(ticking_, true);
    try {
        // The database first: the gateway check reads the gateway's address from it.
        if (database_answers() && wf_check_net() == 1)
            run_jobs(context(), notifications_->bookings());
    } catch (const transport_error&) {
        rearm_timer();
        throw;
    } catch (const connection_lost&) {
        show_sending_state(false);
        rearm_timer();
        throw;
    } catch (const records_refused&) {
        show_status();
        rearm_timer();
        // Told once; the ticks after that quietly try again.
        if (!std::exchange(told_records_refused_, true))
            throw;
        return;
    } catch (const sending_stopped&) {
        return;
    }
    show_status();
    rearm_timer();
}

// Reported once, when a statement finds the server gone; the ticks after that quietly try again.
bool w_botapp::database_answers()
{
    if (SQLCA.is_connected() || gnv_function->of_reconnect_db())
        return true;
    show_sending_state(false);
    return false;
}

void w_botapp::show_sending_state(bool sending)
{
    gateway_reached_ = sending;
    show_status();
}

// While nothing can be recorded, that stands in place of the gateway's state, which does not matter then.
void w_botapp::show_status()
{
    const bool refused = !database_takes_records();
    if (!refused)
        told_records_refused_ = false;
    reachable_->setVisible(gateway_reached_ && !refused);
    unreachable_->setVisible(!gateway_reached_ && !refused);
    records_refused_->setVisible(refused);
}

void w_botapp::rearm_timer()
{
    const decimal minutes = gateway_->sending_interval();
    stopped_for_interval_ = minutes <= 0;
    if (stopped_for_interval_)
        return;
    constexpr qint64 longest_interval = std::numeric_limits<int>::max();
    timer_->start(static_cast<int>(std::clamp<qint64>((minutes * 60'000).to_whole(), 1, longest_interval)));
}

bool w_botapp::is_sending() const
{
    return ticking_ || history_->is_sending();
}

void w_botapp::ask_to_exit()
{
    timer_->stop();
    if (operator_wants_to_exit()) {
        ib_exit_confirmed = true;
        close();
    } else if (!ticking_) {
        // A tick re-arms the timer itself when it ends.
        rearm_timer();
    }
}

// An exit confirmed while messages go out waits for the one in flight to be recorded: ended sooner, the
// program would leave it unrecorded, to be sent again at the next start.
void w_botapp::closeEvent(QCloseEvent* event)
{
    if (!ib_allow_close || !(ib_exit_confirmed || operator_wants_to_exit())) {
        event->ignore();
        return;
    }
    timer_->stop();
    if (is_sending()) {
        ib_exit_confirmed = true;
        set_ending(true);
        event->ignore();
        return;
    }
    set_ending(false);
    w_main_tray::closeEvent(event);
}

void w_botapp::exit_if_confirmed()
{
    if (ib_exit_confirmed)
        close();
}

void w_botapp::wf_set_supplier(const QString& name)
{
    is_gateway_url = supplier_named(name).standard_address();
    gateway_->apply_supplier(name);
}

// The operator asks because the window says that it cannot connect, so the answer gives the reason.
void w_botapp::test_connection()
{
    if (const std::optional<account_part> missing = gateway_account::read().missing()) {
        show_sending_state(false);
        tell_operator("已保存的短信连接参数中没有" + missing->caption +
                      "，短信暂停发送。\n请在“网关与启动”页填写后保存设置。");
        return;
    }
    if (wf_check_net() != 1)
        tell_operator("无法连接短信网关：" + checked_address() + "\n请检查网络和连接网址。");
}

QString w_botapp::checked_address() const
{
    return is_gateway_url.isEmpty() ? gateway_setting(gateway_parameter::address) : is_gateway_url;
}

int w_botapp::wf_check_net()
{
    const QString address = checked_address();
    const bool reached = http::is_reachable(address, std::min(gnv_gvar->gateway_time_limit, longest_check));
    show_sending_state(reached);
    return reached ? 1 : 0;
}

bool w_botapp::wf_get_connected_state()
{
    const auto connection = host::network_connection();
    il_connection_flags = connection ? connection->flags : 0;
    is_connection_name = connection ? connection->name : QString();
    return connection.has_value();
}

bool w_botapp::wf_bit_is_set(qint32 value, int bit)
{
    return value >= 0 && bit >= 1 && bit < 32 && (value >> (bit - 1) & 1) != 0;
}

} // namespace smsbot
