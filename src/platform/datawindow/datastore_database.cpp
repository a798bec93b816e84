#include "platform/datawindow/datastore.h"

#include "platform/datawindow/cell_text.h"
#include "platform/datawindow/row_statement.h"
#include "platform/runtime/script_error.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace smsbot {
namespace {

constexpr int sql_server_null_not_allowed = 515;
constexpr int sql_server_duplicate_key = 2627;

struct failure {
    int code;
    QString text;
};

// SQLite's constraint failures are put as SQL Server would put them, so that dberror knows one set only.
failure last_failure(const transaction& database)
{
    static const QRegularExpression not_null(R"(^NOT NULL constraint failed: (\w+)\.(\w+))");
    const QString& text = database.SQLErrText;
    if (!database.is_connected())
        return {dw_failure::not_connected, text};
    if (text.startsWith("UNIQUE constraint failed"))
        return {sql_server_duplicate_key, text};
    if (const auto match = not_null.match(text); match.hasMatch()) {
        return {sql_server_null_not_allowed, QString("NULL is not allowed in column '%1', table '%2'")
                                                 .arg(match.captured(2), match.captured(1))};
    }
    return {database.SQLDBCode, text};
}

} // namespace

int datastore::Retrieve(const sql_arguments& arguments)
{
    if (!layout_ || !has_transaction())
        return -1;
    const QString statement = statement_text(database_->dialect(), definition_.select);
    sqlpreview(dw_statement::select, statement, dw_buffer::primary, 0);

    // First, so that two long results are never held at once.
    Reset();
    std::deque<dw_row> retrieved;
    std::vector<nullable_text> values(definition_.columns.size());
    const bool read = database_->for_each_row_of_text(statement, arguments, [&](const sql_row& row) {
        std::ranges::transform(definition_.columns, values.begin(), [&](const dw_column& column) {
            return cell_text::from_database(row, column);
        });
        retrieved.emplace_back(values);
    });
    if (!read) {
        report_failure(statement, dw_buffer::primary, 0);
        return -1;
    }

    rows_ = std::move(retrieved);
    sort_rows();
    rows_changed(1, false);
    return RowCount();
}

bool datastore::needs_saving(const dw_row& row) const
{
    return row.is_changed() && !columns_to_save(definition_, row).empty();
}

int datastore::ModifiedCount() const
{
    return static_cast<int>(
        std::ranges::count_if(rows_, [this](const dw_row& row) { return needs_saving(row); }));
}

bool datastore::Update(bool reset_flags)
{
    if (!layout_ || !AcceptText() || !has_transaction())
        return false;
    if (definition_.update_table.isEmpty())
        throw script_error(error_number::database, "数据窗口对象没有可更新的表：" + definition_.name);

    // Deletions go first: a new row may take the key of a deleted one.
    for (int number = 1; number <= DeletedCount(); ++number) {
        if (!save(deleted_[number - 1], dw_buffer::deleted, number))
            return false;
    }
    for (int number = 1; number <= RowCount(); ++number) {
        if (needs_saving(rows_[number - 1]) && !save(rows_[number - 1], dw_buffer::primary, number))
            return false;
    }
    if (reset_flags)
        ResetUpdate();
    return true;
}

bool datastore::save(const dw_row& row, dw_buffer buffer, int number)
{
    const bool deleting = buffer == dw_buffer::deleted;
    const bool inserting = row.is_new();
    const auto type = deleting    ? dw_statement::remove
                      : inserting ? dw_statement::insert
                                  : dw_statement::update;
    const row_statement statement = (deleting    ? delete_statement
                                     : inserting ? insert_statement
                                                 : update_statement)(definition_, row);

    sqlpreview(type, statement.text, buffer, number);
    if (inserting && definition_.generated_key) {
        const std::optional<qint64> key = database_->insert_with_key(statement.text, statement.arguments);
        if (!key)
            report_failure(statement.text, buffer, number);
        return key && SetItem(number, definition_.key, *key);
    }
    if (!database_->execute_text(statement.text, statement.arguments)) {
        report_failure(statement.text, buffer, number);
        return false;
    }
    if (database_->SQLNRows == 0) {
        report(dw_failure::row_changed, "这一行已不在数据库中", statement.text, buffer, number);
        return false;
    }
    return true;
}

void datastore::ResetUpdate()
{
    deleted_.clear();
    for (dw_row& row : rows_) {
        if (row.is_new() ? !needs_saving(row) : !row.is_changed())
            continue;
        std::vector<nullable_text> values;
        values.reserve(definition_.columns.size());
        for (int index = 0; index < std::ssize(definition_.columns); ++index)
            values.push_back(row.value(index));
        row = dw_row(values);
    }
}

bool datastore::has_transaction()
{
    if (database_)
        return true;
    report(dw_failure::no_transaction, "没有设置事务对象", {}, dw_buffer::primary, 0);
    return false;
}

void datastore::report_failure(const QString& statement, dw_buffer buffer, int row)
{
    const auto [code, text] = last_failure(*database_);
    report(code, text, statement, buffer, row);
}

void datastore::report(int code, const QString& text, const QString& statement, dw_buffer buffer, int row)
{
    if (dberror(code, text, statement, buffer, row) == 0)
        qWarning().noquote() << definition_.name << code << text;
}

void datastore::sqlpreview(dw_statement, const QString&, dw_buffer, int) {}

int datastore::dberror(int, const QString&, const QString&, dw_buffer, int)
{
    return 0;
}

} // namespace smsbot
