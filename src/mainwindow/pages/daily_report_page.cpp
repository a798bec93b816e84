#include "mainwindow/pages/daily_report_page.h"

#include "jobs/notification_kinds.h"
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLabel>

namespace smsbot {

daily_report_page::daily_report_page(QWidget* parent) : settings_page(parent)
{
    using namespace daily_report_field;
    const notification_kind& kind = kinds().daily_report;
    auto* frame = make_control<QGroupBox>("gb_4", "每日销售额", widget());
    auto* enabled = make_control<QCheckBox>("cbx_daysum", "每天把各店的销售额发给老板", frame);
    const auto purpose = [&](int field) { return kind.caption + "的" + kind.field(field).label; };
    const auto add_time = [&](const char* name, int field) {
        QLineEdit* box = add_number(name, purpose(field), *kind.field(field).form, frame);
        box->setText(kind.field(field).initial);
        return box;
    };
    hour_ = add_time("sle_daysum_d", hour);
    minute_ = add_time("sle_daysum_f", minute);
    auto* owner = make_control<QLineEdit>("sle_boss", frame);
    owner->setAccessibleName(purpose(owner_mobile));
    owner->setPlaceholderText("多个号码用英文逗号分开");
    owner->setFixedWidth(345);

    auto* time = new QHBoxLayout;
    time->addWidget(hour_);
    time->addWidget(make_control<QLabel>("st_hour", "时", frame));
    time->addWidget(minute_);
    time->addWidget(make_control<QLabel>("st_minute", "分之后", frame), 1);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(enabled, 0, 0, 1, 3);
    grid->addWidget(make_control<QLabel>("st_13", "发送时间：", frame), 1, 0);
    grid->addLayout(time, 1, 1);
    grid->addWidget(make_control<QLabel>("st_14", "接收的手机号码：", frame), 2, 0);
    grid->addWidget(owner, 2, 1);
    grid->setColumnStretch(2, 1);

    column()->addWidget(frame);
    column()->addStretch();
    add_setting({kind.key, enabled, {hour_, minute_, owner}});
}

void daily_report_page::load()
{
    show_settings();
    // A report at the very start of the day would have nothing to tell.
    if (hour_->text() == "0" && minute_->text() == "0") {
        hour_->setText("23");
        minute_->setText("59");
    }
}

} // namespace smsbot
