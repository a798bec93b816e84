#include "mainwindow/pages/gateway_page.h"

#include "app/services/globals.h"
#include "platform/os/autostart.h"
#include "platform/ui/controls.h"

namespace smsbot {

gateway_page::gateway_page(QWidget* parent) : settings_page(parent)
{
    account = make_control<gateway_form>("gb_5", widget());
    // The running program keeps the signature that it read when it started.
    account->signature_note->setText("签名加方括号附在短信末尾，修改后下次启动程序时生效。");

    auto* frame = make_control<QGroupBox>("gb_6", "自动发送与启动", widget());
    sle_auto_time = number_box("sle_auto_time", "自动发送时间间隔", frame);
    cbx_3 = make_control<QCheckBox>("cbx_3", "限定时间范围", frame);
    em_1 = number_box("em_1", "时间范围的小时数", frame);
    cbx_auto_startup = make_control<QCheckBox>("cbx_auto_startup", "开机自动启动", frame);
    em_auto_sleep = number_box("em_auto_sleep", "启动延时", frame);
    auto* recommend = make_control<QCheckBox>("cbx_recommend", "使用推荐模板", frame);
    mask_to_digits(em_1);
    mask_to_digits(em_auto_sleep);
    connect(cbx_auto_startup, &QCheckBox::clicked, em_auto_sleep, &QWidget::setEnabled);

    auto* grid = new QGridLayout(frame);
    const auto label = [frame](const char* name, const char* text) {
        return make_control<QLabel>(name, text, frame);
    };
    const auto add_row = [grid](int row, QWidget* subject, QLabel* before, QLineEdit* box, QLabel* after) {
        grid->addWidget(subject, row, 0);
        grid->addWidget(before, row, 1);
        grid->addWidget(box, row, 2);
        grid->addWidget(after, row, 3);
    };
    grid->addWidget(label("st_16", "自动发送时间间隔："), 0, 0, 1, 2);
    grid->addWidget(sle_auto_time, 0, 2);
    grid->addWidget(label("st_17", "分钟"), 0, 3);
    add_row(1, cbx_3, label("st_33", "只发最近"), em_1, label("st_34", "小时内产生的短信"));
    add_row(2, cbx_auto_startup, label("st_delay", "启动延时"), em_auto_sleep, label("st_35", "秒"));
    grid->addWidget(recommend, 3, 0);
    grid->addWidget(label("st_recommend", "勾选一种短信时，自动填入它的推荐模板"), 3, 1, 1, 3);
    grid->setRowMinimumHeight(3, em_1->sizeHint().height());
    grid->setColumnMinimumWidth(0, account->caption_width() - grid->horizontalSpacing());
    grid->setColumnStretch(3, 1);

    column()->addWidget(account);
    column()->addWidget(frame);
    column()->addStretch();
    add_setting({"recommend", recommend});
}

void gateway_page::load(const QString& program_path)
{
    const auto stored = [](const char* key) { return or_empty(gnv_function->of_get_mess_parm(key)); };

    cbx_auto_startup->setChecked(autostart::is_enabled(program_path));
    em_auto_sleep->setText(notifier_ini().read(start_up_delay_key).value_or("20"));
    em_auto_sleep->setEnabled(cbx_auto_startup->isChecked());

    account->load();
    sle_auto_time->setText(stored("auto_time"));
    for (const setting_controls& controls : settings())
        controls.show(kind_setting::read(controls.key));

    const QString hours = stored("auto_hour");
    em_1->setText(is_blank(hours) || hours == "0" ? "3" : hours);
    cbx_3->setChecked(stored("auto_hour_open") == "1");
}

} // namespace smsbot
