#pragma once

#include "jobs/jobs.h"
#include "mainwindow/pages/settings_page.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace smsbot {

struct notification_group;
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
    struct kind_row {
        const notification_kind* kind;
        QGridLayout* grid;
        int row;
        QCheckBox* enabled;
        std::vector<QLabel*> labels;
        // The boxes of the condition, then the template box.
        std::vector<QLineEdit*> boxes;
        QPushButton* picker;
    };

    struct group_frame {
        const notification_group* group;
        QGroupBox* frame;
    };

    void add_row(QGridLayout* grid, int row, const notification_kind& kind);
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
