#pragma once

#include "jobs/job_context.h"
#include "mainwindow/w_main_tray.h"

#include <optional>

class QLabel;
class QTabWidget;
class QTimer;

namespace smsbot {

class daily_report_page;
class gateway_page;
class history_page;
class notifications_page;
class settings_page;
struct save_refusal;

// The main window, and the home of the main loop. Creating it opens it: it loads the settings, shows itself
// or hides in the notification area, and starts to tick.
class w_botapp : public w_main_tray {
    Q_OBJECT

public:
    explicit w_botapp(QWidget* parent = nullptr);

    QString is_stock_no;
    // "1" at head office, "0" at a store, and elsewhere what the registry says.
    QString is_branch_type;
    // As stored when the window opened; a save does not change it.
    QString is_signature;
    QString is_program_path;
    // The chosen supplier's standard address; empty while it has no host.
    QString is_gateway_url;
    QString is_send_mode;
    bool ib_allow_close = true;
    bool ib_exit_confirmed = false;
    // Left by wf_get_connected_state.
    qint32 il_connection_flags = 0;
    QString is_connection_name;

    // ---- w_botapp.cpp

    void wf_set_supplier(const QString& name);
    // Shows whether the gateway can be reached, and answers 1 if so, else 0.
    int wf_check_net();
    // Whether this computer is on any network.
    bool wf_get_connected_state();
    // Bits count from 1. No bit of a negative value is set.
    static bool wf_bit_is_set(qint32 value, int bit);

    // ---- w_botapp_settings.cpp

    void wf_load_settings();
    void wf_save_settings();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void create_controls();
    void adjust_to_edition();
    job_context context() const;

    // Says what keeps the gateway from being reached.
    void test_connection();
    // What the reachability check connects to.
    QString checked_address() const;

    void tick();
    bool database_answers();
    // The gateway's state on the status line, as the last check found it.
    void show_sending_state(bool sending);
    // The status line, the one place that sets it: 连接正常, or why nothing is sent.
    void show_status();
    void rearm_timer();
    void ask_to_exit();
    // Whether a tick or a manual send is under way.
    bool is_sending() const;
    void exit_if_confirmed();

    std::vector<settings_page*> settings_pages() const;
    // Stops at the first page, in the order of the tabs, that `check` refuses.
    bool refuse_on_any_page(std::optional<save_refusal> (settings_page::*check)() const);
    // With a refusal, tells the operator why the save stops and leads to the box.
    bool stops_save(const std::optional<save_refusal>& refusal, settings_page* page);
    // Asks before a save lets a job text events from before today, and leads to the limit on their age when
    // the operator says no.
    bool old_events_confirmed();

    QTimer* timer_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    notifications_page* notifications_ = nullptr;
    daily_report_page* daily_report_ = nullptr;
    gateway_page* gateway_ = nullptr;
    history_page* history_ = nullptr;
    QLabel* reachable_ = nullptr;
    QLabel* unreachable_ = nullptr;
    QLabel* records_refused_ = nullptr;
    bool told_records_refused_ = false;
    bool gateway_reached_ = true;
    // Stopped by a stored interval of no minutes, rather than by an error: a save of a real one starts it.
    bool stopped_for_interval_ = false;
    bool ticking_ = false;
};

} // namespace smsbot
