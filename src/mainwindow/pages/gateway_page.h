#pragma once

#include "dialogs/gateway_form.h"
#include "jobs/time_limits.h"
#include "mainwindow/pages/settings_page.h"
#include "platform/text/decimal.h"

namespace smsbot {

// tabpage_3: the gateway account, the sending interval and the start-up choices.
class gateway_page : public settings_page {
    Q_OBJECT

public:
    // What the page stored of its own values, and why it stopped, when it did.
    struct stored_values {
        // Outside the database.
        QStringList failed;
        // The setting that the database did not take; the save then stores none.
        QString database_failed;
        std::optional<save_refusal> refusal;
        // What the operator can do about a value the system would not store.
        QString advice;
    };

    explicit gateway_page(QWidget* parent = nullptr);

    void load(const QString& program_path);

    // In minutes, as last stored: a box being typed in, or holding what the save refused, must not stop the
    // sending.
    decimal sending_interval() const;
    QString signature() const;
    void apply_supplier(const QString& name);

    // The limit on the age of events as the page would store it.
    recent_hours window_on_screen() const;
    // Whether storing the page would let the jobs reach further back than the stored limit does.
    bool widens_window() const;
    // Where the operator limits the age of the events that are texted.
    void lead_to_window();

    // Checked before anything is stored.
    std::optional<save_refusal> refuse_interval() const;
    std::optional<save_refusal> refuse_account() const;
    // The interval and the start-up choices, then the recent-hours limit and the account. A limit of no hours
    // stops the save after the first three, which stay stored.
    [[nodiscard]] stored_values store_own_values(const QString& program_path);
    // Once the save has committed what it stored: the timer follows it from now on.
    void saved();

signals:
    void supplier_chosen(const QString& name);

private:
    gateway_form* account_;
    QLineEdit* interval_;
    decimal saved_interval_;
    QCheckBox* recent_hours_only_;
    QLineEdit* recent_hours_;
    QCheckBox* autostart_;
    // In seconds.
    QLineEdit* start_up_delay_;
};

} // namespace smsbot
