#pragma once

#include "jobs/jobs.h"
#include "mainwindow/pages/settings_page.h"

class QGridLayout;

namespace smsbot {

struct notification_kind;

// tabpage_1: a row for each kind of notification, as notification_kinds.cpp lists them.
class notifications_page : public settings_page {
    Q_OBJECT

public:
    explicit notifications_page(QWidget* parent = nullptr);

    void adjust_to_edition();
    void load();

    // As they are ticked on the screen, saved or not, hidden or not.
    booking_switches bookings() const;

private:
    void add_row(QGridLayout* grid, int row, const notification_kind& kind);
    void pick_template(QLineEdit* box);
    QWidget* control(const QString& name) const { return findChild<QWidget*>(name); }
};

} // namespace smsbot
