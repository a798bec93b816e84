#include "mainwindow/pages/daily_report_page.h"

#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLabel>

namespace smsbot {

daily_report_page::daily_report_page(QWidget* parent) : settings_page(parent)
{
    auto* frame = make_control<QGroupBox>("gb_4", "每日销售额", widget());
    auto* enabled = make_control<QCheckBox>("cbx_daysum", "每天把各店的销售额发给老板", frame);
    hour_ = add_number("sle_daysum_d", "销售日报的发送时间（时）", number_form::hour, frame);
    minute_ = add_number("sle_daysum_f", "销售日报的发送时间（分）", number_form::minute, frame);
    hour_->setText("22");
    minute_->setText("00");
    auto* owner = make_control<QLineEdit>("sle_boss", frame);
    owner->setAccessibleName("销售日报的手机号码");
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
    add_setting({"daysum", enabled, {hour_, minute_, owner}});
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
