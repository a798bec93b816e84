#include "controls/grid/uo_dw.h"

#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "platform/text/text.h"

namespace smsbot {
namespace {

const QHash<QString, QString> key_captions = {
    {"t_bd_item_info", "货号"},
    {"t_bd_unit_info", "单位名称"},
    {"t_bd_combine_info", "组合商品，成员商品"},
    {"t_bd_branch_info", "分店[仓库]编码"},
    {"t_bd_region_info", "区域编码"},
    {"t_bd_company_type", "类型编码"},
    {"t_bd_salesman_sup_info", "业务员，供应商"},
    {"t_bd_currency_info", "币种编码"},
    {"t_im_shelf_info", "仓库，货架"},
    {"t_im_shelf_item_info", "仓库，货架，商品"},
    {"t_im_stock_settle_info", "仓库，商品"},
    {"t_sys_memo", "摘要名称"},
    {"t_rm_vip_type", "类别"},
    {"t_rm_vip_info", "卡号"},
    {"t_im_check_master", "单据"},
    {"t_wm_salesheet", "单据"},
    {"t_pc_flow_main", "单据"},
    {"t_pm_order_main", "单据"},
    {"t_pm_sale_plan_main", "单据"},
    {"t_im_check_detail", "货号"},
    {"t_wm_salesheet_detail", "货号"},
    {"t_pc_price_flow_detail", "货号"},
    {"t_pm_order_child", "货号"},
    {"t_pm_sale_child", "货号"},
    {"t_rm_item_dept", "部类编码"},
    {"t_fm_recpay_flow", "编码（供应商/客户）"},
};

struct numbered_message {
    QList<int> numbers;
    const char* text;
};

const std::vector<numbered_message> database_messages = {
    {{-86}, "没有足够内存开始！"},
    {{-157, 8115, 3606}, "输入的数据值超过数据范围或不能转化数据类型！"},
    {{-108, -100, dw_failure::not_connected}, "数据库连接失败！"},
    {{-132}, "SQL 语法错误！"},
    {{-207}, "错误值插入！"},
    {{dw_failure::row_changed}, "当前数据已被其他用户修改(或删除)，\r\n请退出当前窗口以检索新的数据！"},
    {{-4}, "大二进制数据插入出错！"},
    {{999}, "错误的参数值传递！"},
};
constexpr int value_not_added = -209;
const QList<int> null_not_allowed = {-195, 515};
const QList<int> duplicate_key = {-193, 2627, 2601, -196};

const std::vector<numbered_message> access_messages = {
    {{50}, "分布式设备故障"}, {{52}, "分布式通信故障"}, {{53}, "服务器未启动"},
    {{54}, "服务器请求失败"}, {{55}, "请求不正常中断"}, {{56}, "请求响应未完成"},
    {{57}, "联接错误"},       {{62}, "服务器正忙"},     {{75, 80, 87}, "服务器与客户端连接失败或中断"},
};

nullable_text message_numbered(const std::vector<numbered_message>& messages, int number)
{
    for (const numbered_message& message : messages) {
        if (message.numbers.contains(number))
            return message.text;
    }
    return std::nullopt;
}

// The server puts names between single quotes; they count from 1.
QString quoted_name(const QString& text, int n)
{
    return or_empty(gnv_function->of_get_field(text, u'\'', 2 * n));
}

} // namespace

QString uo_dw::of_get_key_caption(const QString& table)
{
    return key_captions.value(table.toLower(), "编码");
}

QString uo_dw::message_for(int code, const QString& text, int row) const
{
    const QString name = quoted_name(text, 1);
    if (code == value_not_added)
        return "增加[" + Describe(name + "_t.text") + "]的值时发生错误！";
    if (null_not_allowed.contains(code)) {
        // Some servers name the constraint first, and that has the table's name in it.
        const QString column = name.contains("_t_") ? quoted_name(text, 2) : name;
        const QString caption = Describe(column + "_t.text").section(u':', 0, 0);
        return "[" + (caption == u"!" ? name : caption) + "]的值不能为空！";
    }
    if (duplicate_key.contains(code)) {
        return QString("第［%1］行[%2]的值不能重复，或在数据库中有重复的项。")
            .arg(row)
            .arg(of_get_key_caption(Describe("DataWindow.Table.UpdateTable")));
    }
    return message_numbered(database_messages, code)
        .value_or("错误代码：" + QString::number(code) + "\n错误信息：" + text);
}

int uo_dw::dberror(int code, const QString& text, const QString&, dw_buffer, int row)
{
    if (code == dw_failure::no_transaction) {
        SetTransObject(SQLCA);
        return 0;
    }
    tell_operator(message_for(code, text, row));
    return 1;
}

datastore::item_verdict uo_dw::itemerror(int, const QString& column, const QString&)
{
    if (Describe(column + ".Edit.Style").toUpper() == u"DDLB")
        return drop_text;

    const QString type = Describe(column + ".ColType").toUpper();
    if (type.contains("DEC")) {
        tell_operator(
            "[" + column +
            "] 输入的数值的格式或范围不对！\n请按系统要求的正确的数字格式或数值范围输入，或按Esc键取消！");
    } else if (type.contains("DATE")) {
        tell_operator("[" + column +
                      "] 输入的日期格式错误！\n请按系统要求输入正确的日期格式，或按Esc键取消输入！");
    }
    return keep_editing;
}

void uo_dw::error(int number, const QString&, dw_error_action& action) const
{
    if (const nullable_text message = message_numbered(access_messages, number))
        tell_operator(*message);
    action = dw_error_action::ignore;
}

} // namespace smsbot
