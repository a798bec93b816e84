#include "app/services/nvo_function.h"

#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/database/transaction.h"

namespace smsbot {
namespace {

nullable_text get_parameter(const QString& statement, const QString& key)
{
    return SQLCA
        .select_one(statement, {{"key", key}}, [](const sql_row& row) { return row.text("parm_value"); })
        .value_or(QString());
}

bool store_parameter(const QString& update, const QString& insert, const QString& key, const QString& value)
{
    const sql_arguments row{{"key", key}, {"value", value}};
    return SQLCA.execute(update, row) && (SQLCA.SQLNRows > 0 || SQLCA.execute(insert, row));
}

bool set_parameter(const QString& update, const QString& insert, const QString& key, const QString& value)
{
    write_scope parameter(SQLCA);
    return store_parameter(update, insert, key, value) && parameter.commit();
}

} // namespace

nullable_text nvo_function::of_get_mess_parm(const QString& key) const
{
    if (mess_parms_)
        return mess_parms_->value(key, QString(""));
    return get_parameter("get_mess_parm", key);
}

nullable_text nvo_function::of_get_sys_parm(const QString& name) const
{
    return get_parameter(on_edition(edition::retail) ? "get_retail_sys_parm" : "get_sys_parm", name);
}

bool nvo_function::of_set_mess_parm(const QString& key, const QString& value) const
{
    if (!set_parameter("update_mess_parm", "insert_mess_parm", key, value))
        return false;
    if (mess_parms_)
        mess_parms_->insert(key, value);
    return true;
}

bool nvo_function::of_set_sys_parm(const QString& name, const QString& value) const
{
    return set_parameter("update_sys_parm", "insert_sys_parm", name, value);
}

bool nvo_function::of_store_mess_parm(const QString& key, const QString& value) const
{
    return store_parameter("update_mess_parm", "insert_mess_parm", key, value);
}

bool nvo_function::of_store_sys_parm(const QString& name, const QString& value) const
{
    return store_parameter("update_sys_parm", "insert_sys_parm", name, value);
}

void nvo_function::of_read_all_mess_parms()
{
    QHash<QString, nullable_text> parameters;
    if (SQLCA.for_each_row("all_mess_parms", {}, [&](const sql_row& row) {
            parameters.insert(row.text_or_empty("parm_id"), row.text("parm_value"));
        }))
        mess_parms_ = std::move(parameters);
}

void nvo_function::of_forget_mess_parms()
{
    mess_parms_.reset();
}

bool nvo_function::of_init_branch() const
{
    if (on_restaurant_database()) {
        const auto branch = SQLCA.select_one(
            "local_branch", {}, [](const sql_row& row) { return row.text_or_empty("branch_no"); });
        gnv_gvar->is_branch_no = branch.value_or(gnv_gvar->is_branch_no);
        gnv_gvar->is_stock_no = gnv_gvar->is_branch_no;
    } else {
        gnv_gvar->is_stock_no = or_empty(of_get_sys_parm("g_stock_no"));
        gnv_gvar->is_branch_no = or_empty(of_get_sys_parm("g_branch_no"));
    }
    return true;
}

} // namespace smsbot
