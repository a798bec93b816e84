#include "platform/datawindow/row_statement.h"

#include "platform/datawindow/cell_text.h"
#include "platform/runtime/script_error.h"

#include <algorithm>

namespace smsbot {
namespace {

QString bracketed(const QString& name)
{
    return u'[' + name + u']';
}

// Answers the parameter's place holder.
QString add_argument(sql_arguments& arguments, const dw_column& column, const nullable_text& value)
{
    arguments.push_back(
        {"p" + QString::number(arguments.size()), cell_text::to_database(column.type, value)});
    return u':' + arguments.back().name;
}

QString where_key(const dw_definition& definition, const dw_row& row, sql_arguments& arguments)
{
    const auto key = std::ranges::find(definition.columns, definition.key, &dw_column::name);
    if (key == definition.columns.end())
        throw script_error(error_number::database, "数据窗口对象没有主键列：" + definition.name);
    const nullable_text value = row.stored(static_cast<int>(key - definition.columns.begin()));
    return " WHERE " + bracketed(key->name) + " = " + add_argument(arguments, *key, value);
}

} // namespace

std::vector<int> columns_to_save(const dw_definition& definition, const dw_row& row)
{
    std::vector<int> indexes;
    for (int index = 0; const dw_column& column : definition.columns) {
        if (row.is_changed(index) && column.saved &&
            !(definition.generated_key && column.name == definition.key))
            indexes.push_back(index);
        ++index;
    }
    return indexes;
}

row_statement insert_statement(const dw_definition& definition, const dw_row& row)
{
    row_statement result;
    QStringList names;
    QStringList values;
    for (const int index : columns_to_save(definition, row)) {
        names << bracketed(definition.columns[index].name);
        values << add_argument(result.arguments, definition.columns[index], row.value(index));
    }
    result.text = QString("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(definition.update_table, names.join(", "), values.join(", "));
    return result;
}

row_statement update_statement(const dw_definition& definition, const dw_row& row)
{
    row_statement result;
    QStringList assignments;
    for (const int index : columns_to_save(definition, row)) {
        const dw_column& column = definition.columns[index];
        assignments << bracketed(column.name) + " = " +
                           add_argument(result.arguments, column, row.value(index));
    }
    result.text = "UPDATE " + definition.update_table + " SET " + assignments.join(", ") +
                  where_key(definition, row, result.arguments);
    return result;
}

row_statement delete_statement(const dw_definition& definition, const dw_row& row)
{
    row_statement result;
    result.text = "DELETE FROM " + definition.update_table + where_key(definition, row, result.arguments);
    return result;
}

} // namespace smsbot
