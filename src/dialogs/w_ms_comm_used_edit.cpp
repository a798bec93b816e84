#include "dialogs/w_ms_comm_used_edit.h"

#include "app/button_row.h"
#include "app/services/tell_operator.h"
#include "dialogs/window_frame.h"
#include "platform/text/text.h"

namespace smsbot {
namespace {

std::vector<dw_code> type_codes()
{
    std::vector<dw_code> codes;
    for (const QString& type : phrase_types)
        codes.push_back({type});
    return codes;
}

const data_object phrase_form({.name = "dw_ms_comm_used_edit",
                               .style = dw_style::free_form,
                               .select = "phrase",
                               .update_table = "t_ms_comm_used",
                               .key = "id",
                               .generated_key = true,
                               .columns = {
                                   {.name = "id", .type = dw_type::whole},
                                   {.name = "mess_title", .title = "标题", .editable = true, .limit = 50},
                                   {.name = "mess_type",
                                    .title = "类型",
                                    .edit = dw_edit::list,
                                    .editable = true,
                                    .codes = type_codes()},
                                   {.name = "mess_content",
                                    .title = "内容",
                                    .edit = dw_edit::multi_line,
                                    .editable = true,
                                    .limit = 500},
                               }});

} // namespace

w_ms_comm_used_edit::w_ms_comm_used_edit(ss_object_parm parameters, QWidget* parent)
    : w_response("w_ms_comm_used_edit", "修改常用短语", parent), parameters_(std::move(parameters)),
      form_(make_control<uo_dw>("dw_1", phrase_form.name(), this))
{
    form_->of_show_row_number(true);
    form_->of_set_grid_style();

    QVBoxLayout* content = add_window_frame(this, "uo_1", "uo_2").content;
    content->addWidget(form_, 1);
    auto* buttons = add_button_row(content);
    add_button(buttons, "cb_1", "保存", this, &w_ms_comm_used_edit::save)->setDefault(true);
    add_button(buttons, "cb_2", "取消", this, &w_ms_comm_used_edit::ue_close);
    resize(520, 320);

    if (is_new()) {
        setWindowTitle("新增常用短语");
        form_->SetItem(form_->InsertRow(), "mess_type",
                       parameters_.type.isEmpty() ? phrase_types.first() : parameters_.type);
    } else {
        form_->Retrieve({{"id", parameters_.id}});
    }
    form_->setFocus();
}

bool w_ms_comm_used_edit::is_acceptable(const QString& column)
{
    const nullable_text text = form_->GetItemString(1, column);
    // The chooser's answer and the stored settings are both divided at "/".
    if (!is_blank(text) && !text->contains(u'/'))
        return true;

    const QString caption = form_->Describe(column + "_t.text");
    tell_operator(is_blank(text) ? "请输入" + caption + "！" : caption + "中不能包含“/”！");
    form_->SetColumn(column);
    form_->setFocus();
    return false;
}

void w_ms_comm_used_edit::save()
{
    if (!form_->AcceptText())
        return;
    // Also when the phrase was deleted elsewhere and there is no row.
    if (form_->ModifiedCount() == 0) {
        CloseWithReturn("");
        return;
    }
    if (!is_acceptable("mess_title") || !is_acceptable("mess_content") || !save_and_commit(*form_))
        return;
    write_into_list();
    CloseWithReturn(is_new() ? "2" : "1");
}

void w_ms_comm_used_edit::write_into_list() const
{
    uo_dw& list = *parameters_.list;
    const int row = is_new() ? list.InsertRow() : list.GetRow();
    list.SetItem(row, "id", form_->GetItemNumber(1, "id"));
    for (const char* column : {"mess_title", "mess_type", "mess_content"})
        list.SetItem(row, column, form_->GetItemString(1, column));
    // The row is in the database already; the list must not write it again.
    list.ResetUpdate();
    list.ScrollToRow(row);
}

} // namespace smsbot
