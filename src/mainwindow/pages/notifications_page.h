#pragma once

#include "jobs/jobs.h"
#include "jobs/time_limits.h"
#include "mainwindow/pages/settings_page.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace smsbot {

struct notification_group;
struct notification_kind;
struct notification_row;

// The events from before some time that a kind of notification would text at its first run.
struct old_events {
    QString caption;
    qint64 count = 0;
    QDateTime oldest;
};

// tabpage_1: a row for each kind of notification, as notification_rows.cpp lists them.
class notifications_page : public settings_page {
    Q_OBJECT

public:
    explicit notifications_page(QWidget* parent = nullptr);

    void adjust_to_edition();
    void load();

    // As they are ticked on the screen, saved or not, hidden or not.
    booking_switches bookings() const;

    // A kind without a text of its own would send the signature alone.
    std::optional<save_refusal> refuse_blank_template() const;
    // For each kind ticked on the screen that the save would switch on, or each kind ticked at all where
    // `widened` says that the save lets in older events, what its job would text from before `before` once
    // the page is saved with the `window` on the screen.
    std::vector<old_events> old_events_before(const QDateTime& before, const recent_hours& window,
                                              bool widened) const;

private:
    struct kind_row {
        const notification_kind* kind;
        QGridLayout* grid;
        int row;
        QCheckBox* enabled;
        std::vector<QLabel*> labels;
        // The boxes of the condition, then the template box.
        std::vector<QLineEdit*> boxes;
        // The same boxes, by the field that each shows.
        QMap<int, QLineEdit*> fields;
        QPushButton* picker;
    };

    struct group_frame {
        const notification_group* group;
        QGroupBox* frame;
    };

    void add_row(QGridLayout* grid, int row, const notification_row& controls);
    void pick_template(QLineEdit* box);

    // Except for the labels.
    static void enable_inputs(const kind_row& row, bool enabled);
    static void hide_row(const kind_row& row);
    static void hide_all_but_picker(const kind_row& row);
    static void show_absence(const kind_row& row);

    std::vector<group_frame> groups_;
    std::vector<kind_row> rows_;
    std::vector<std::pair<bool booking_switches::*, QCheckBox*>> booking_boxes_;
};

} // namespace smsbot
