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

bool set_parameter(const QString& update, const QString& insert, const QString& key, const QString& value)
{
    const sql_arguments row{{"key", key}, {"value", value}};
    write_scope parameter(SQLCA);
    return SQLCA.execute(update, row) && (SQLCA.SQLNRows > 0 || SQLCA.execute(insert, row)) &&
           parameter.commit();
}

} // namespace

nullable_text nvo_function::of_get_mess_parm(const QString& key) const
{
    return get_parameter("get_mess_parm", key);
}

nullable_text nvo_function::of_get_sys_parm(const QString& name) const
{
    return get_parameter(on_edition(edition::retail) ? "get_retail_sys_parm" : "get_sys_parm", name);
}

bool nvo_function::of_set_mess_parm(const QString& key, const QString& value) const
{
    return set_parameter("update_mess_parm", "insert_mess_parm", key, value);
}

bool nvo_function::of_set_sys_parm(const QString& name, const QString& value) const
{
    return set_parameter("update_sys_parm", "insert_sys_parm", name, value);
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
