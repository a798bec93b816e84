#pragma once

#include "platform/database/sql_value.h"
#include "platform/datawindow/definition.h"
#include "platform/datawindow/dw_row.h"

namespace smsbot {

// A statement that saves one row, the same on SQLite and SQL Server. It names only the columns that have
// changed, so the others keep their defaults or what somebody else has written meanwhile.
struct row_statement {
    QString text;
    sql_arguments arguments;
};

// The indexes of the changed columns that the database is to get.
std::vector<int> columns_to_save(const dw_definition& definition, const dw_row& row);

row_statement insert_statement(const dw_definition& definition, const dw_row& row);
row_statement update_statement(const dw_definition& definition, const dw_row& row);
row_statement delete_statement(const dw_definition& definition, const dw_row& row);

} // namespace smsbot
