#pragma once

#include "dialogs/gateway_form.h"
#include "mainwindow/pages/settings_page.h"

namespace smsbot {

// tabpage_3: the gateway account, the sending interval and the start-up choices.
class gateway_page : public settings_page {
    Q_OBJECT

public:
    explicit gateway_page(QWidget* parent = nullptr);

    gateway_form* account;
    QLineEdit* sle_auto_time;
    // The recent-hours limit.
    QCheckBox* cbx_3;
    QLineEdit* em_1;
    QCheckBox* cbx_auto_startup;
    QLineEdit* em_auto_sleep;

    static constexpr auto start_up_delay_key = "smspilot/em_auto_sleep";

    void load(const QString& program_path);
};

} // namespace smsbot
