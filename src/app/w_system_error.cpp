#include "app/w_system_error.h"

#include "app/button_row.h"
#include "platform/datawindow/view/datawindow_control.h"
#include "platform/os/clock.h"
#include "platform/text/display_mask.h"
#include "platform/ui/printing.h"

#include <QLocale>

namespace smsbot {
namespace {

const data_object error_form({.name = "dw_system_error",
                              .style = dw_style::free_form,
                              .columns = {
                                  {.name = "errornum", .title = "错误代码"},
                                  {.name = "message", .title = "错误信息", .edit = dw_edit::multi_line},
                                  {.name = "where", .title = "窗口"},
                                  {.name = "object", .title = "对象"},
                                  {.name = "event", .title = "事件"},
                                  {.name = "line", .title = "行号"},
                                  {.name = "version", .title = "版本"},
                                  {.name = "opername"},
                                  {.name = "time", .title = "时间", .type = dw_type::time},
                              }});

// In the order of the form's first columns.
constexpr const char* report_labels[]{"Error Number  : ", "Error Message : ", "Window/Menu   : ",
                                      "Object        : ", "Event         : ", "Line Number   : "};

} // namespace

w_system_error::w_system_error(QWidget* parent)
    : w_master("w_system_error", "系统错误", parent),
      dw_error_(make_control<datawindow_control>("dw_error", error_form.name(), this))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(dw_error_, 1);
    auto* buttons = add_button_row(column);
    add_button<QPushButton>(buttons, "cb_print", "打印", this, &w_system_error::print_report);
    add_button<QPushButton>(buttons, "cb_exit", "退出程序", this, &w_system_error::halt_requested);
    auto* go_on = add_button<QPushButton>(buttons, "cb_continue", "继续", this, &w_system_error::ue_close);
    go_on->setDefault(true);
    go_on->setFocus();
    resize(sizeHint().expandedTo({480, 380}));
}

void w_system_error::show_error(const script_error& error, const QString& where)
{
    dw_error_->Reset();
    const int row = dw_error_->InsertRow(1);
    dw_error_->SetItem(row, "version", "v5");
    dw_error_->SetItem(row, "opername", "");
    dw_error_->SetItem(row, "time", current_time().time());
    dw_error_->SetItem(row, "errornum", QString::number(static_cast<int>(error.number())));
    dw_error_->SetItem(row, "message", error.text());
    dw_error_->SetItem(row, "where", where);
    dw_error_->SetItem(row, "object", error.object());
    dw_error_->SetItem(row, "event", error.event());
    dw_error_->SetItem(row, "line", QString::number(error.line()));
}

void w_system_error::print_report() const
{
    const QDateTime now = current_time();
    print_job report{"System Error",
                     {"System error message - " +
                          QLocale::system().toString(now.date(), QLocale::ShortFormat) + " - " +
                          format_date_time(now, u"HH:MM:SS"),
                      " "}};
    int position = 1;
    for (const char* label : report_labels)
        report.lines << label + or_empty(dw_error_->GetItemString(1, position++));
    print(report);
}

} // namespace smsbot
