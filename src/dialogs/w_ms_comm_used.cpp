#include "dialogs/w_ms_comm_used.h"

#include "app/button_row.h"
#include "app/operator_action.h"
#include "app/services/gnv_gvar.h"
#include "app/services/tell_operator.h"
#include "dialogs/w_ms_comm_used_edit.h"
#include "dialogs/window_frame.h"
#include "platform/database/like_pattern.h"
#include "platform/runtime/message_box.h"
#include "platform/text/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace smsbot {
namespace {

const data_object phrase_list({.name = "dw_ms_comm_used",
                               .select = "phrases",
                               .update_table = "t_ms_comm_used",
                               .key = "id",
                               .columns = {
                                   {.name = "id", .type = dw_type::whole},
                                   {.name = "mess_type", .title = "类型", .width = 320},
                                   {.name = "mess_title", .title = "标题", .width = 640},
                                   {.name = "mess_content", .title = "内容", .width = 1400, .stretch = true},
                               }});

} // namespace

w_ms_comm_used::w_ms_comm_used(QWidget* parent) : w_response("w_ms_comm_used", "常用短语", parent)
{
    QVBoxLayout* content = add_window_frame(this, "uo_1", "uo_2").content;
    content->addLayout(filter_row());

    list_ = make_control<uo_dw>("dw_1", phrase_list.name(), this);
    list_->of_show_row_number(true);
    list_->of_set_grid_style();
    content->addWidget(list_, 1);
    connect(list_, &uo_dw::doubleclicked, this, [this](int row) {
        if (row > 0)
            choose_phrase();
    });

    auto* buttons = new QHBoxLayout;
    content->addLayout(buttons);
    add_button(buttons, "cb_add", "新增", this, refused_while_waiting([this] { add_phrase(); }));
    add_button(buttons, "cb_edit", "修改", this, refused_while_waiting([this] { edit_phrase(); }));
    add_button(buttons, "cb_del", "删除", this, refused_while_waiting([this] { delete_phrase(); }));
    buttons->addStretch();
    add_button(buttons, "cb_ok", "选择", this, &w_ms_comm_used::choose_phrase)->setDefault(true);
    add_button(buttons, "cb_exit", "退出", this, [this] { CloseWithReturn(""); });

    resize(760, 440);
    retrieve();
    list_->setFocus();
}

QLayout* w_ms_comm_used::filter_row()
{
    type_ = make_control<QComboBox>("ddlb_type", this);
    type_->addItem("全部");
    type_->addItems(phrase_types);
    type_->setMinimumWidth(100);
    search_ = make_control<QLineEdit>("sle_search", this);
    search_->setPlaceholderText("标题或内容中的文字");
    const auto filter = [this] { once_nothing_waits(this, [this] { retrieve(); }); };
    connect(type_, &QComboBox::currentIndexChanged, this, filter);
    connect(search_, &QLineEdit::textChanged, this, filter);

    auto* row = new QHBoxLayout;
    row->addWidget(make_control<QLabel>("st_type", "类型：", this));
    row->addWidget(type_);
    row->addSpacing(8);
    row->addWidget(make_control<QLabel>("st_search", "查找：", this));
    row->addWidget(search_, 1);
    return row;
}

QString w_ms_comm_used::chosen_type() const
{
    return type_->currentIndex() > 0 ? type_->currentText() : QString();
}

bool w_ms_comm_used::has_current_phrase() const
{
    if (list_->GetRow() == 0)
        tell_operator("请选择一条常用短语!");
    return list_->GetRow() != 0;
}

void w_ms_comm_used::retrieve()
{
    list_->Retrieve({{"type", chosen_type()}, {"pattern", like_containing(trim_blanks(search_->text()))}});
}

void w_ms_comm_used::add_phrase()
{
    w_ms_comm_used_edit({.mode = "new", .list = list_, .type = chosen_type()}, this).Open();
}

void w_ms_comm_used::edit_phrase()
{
    if (!has_current_phrase())
        return;
    const qint64 id = list_->GetItemNumber(list_->GetRow(), "id").value_or(0).to_whole();
    w_ms_comm_used_edit({.mode = "modify", .list = list_, .id = id}, this).Open();
}

void w_ms_comm_used::delete_phrase()
{
    if (!has_current_phrase())
        return;
    const QString title = or_empty(list_->GetItemString(list_->GetRow(), "mess_title"));
    if (!confirm(gnv_gvar->is_msg_title, "确定要删除常用短语[" + title + "]吗？"))
        return;
    list_->DeleteRow(list_->GetRow());
    if (!save_and_commit(*list_))
        retrieve();
}

void w_ms_comm_used::choose_phrase()
{
    if (!has_current_phrase())
        return;
    const int row = list_->GetRow();
    CloseWithReturn(or_empty(list_->GetItemString(row, "mess_title")) + u'/' +
                    or_empty(list_->GetItemString(row, "mess_content")));
}

} // namespace smsbot
