#include "platform/database/transaction.h"

#include "platform/database/connection_text.h"
#include "platform/database/odbc_backend.h"
#include "platform/database/sqlite_backend.h"
#include "platform/runtime/script_error.h"
#include "platform/runtime/waiting.h"
#include "platform/text/display_mask.h"

#include <algorithm>

namespace smsbot {
namespace {

constexpr auto not_connected = "数据库未连接";
constexpr auto statement_waiting = "另一项操作正在等待数据库或短信网关，请稍后再试。";

struct to_variant {
    sql_dialect dialect;

    QVariant operator()(std::monostate) const { return QVariant(QMetaType::fromType<QString>()); }
    // QtSql would bind a default-constructed QString as NULL.
    QVariant operator()(const QString& text) const { return text.isNull() ? QString("") : text; }
    QVariant operator()(qint64 number) const { return number; }
    QVariant operator()(decimal number) const { return number.to_text(); }
    QVariant operator()(const QDateTime& time) const
    {
        if (dialect == sql_dialect::sqlite)
            return format_date_time(time);
        return time.addMSecs(-time.time().msec());
    }
};

const sql_value& argument_named(const sql_arguments& arguments, const QString& name)
{
    const auto found = std::ranges::find(arguments, name, &sql_argument::name);
    if (found == arguments.end())
        throw script_error(error_number::database, "SQL 语句缺少参数：" + name);
    return found->value;
}

} // namespace

transaction::transaction() = default;

transaction::~transaction()
{
    close();
}

bool transaction::was_busy() const
{
    return SQLCode == failed && busy_;
}

bool transaction::is_connected() const
{
    return backend_ && lost_.isEmpty();
}

sql_dialect transaction::dialect() const
{
    return DBMS.compare(QLatin1StringView("SQLite"), Qt::CaseInsensitive) == 0 ? sql_dialect::sqlite
                                                                               : sql_dialect::sql_server;
}

bool transaction::connect()
{
    disconnect();
    try {
        if (open())
            return succeed();
    } catch (const connection_lost& error) {
        // Gone again while the connection was being set up.
        fail(error.text());
    }
    close();
    return false;
}

bool transaction::open()
{
    backend_ = make_backend();
    const bool opened = (backend_->open() || fail_as_the_engine_says()) && has_the_schema() &&
                        (backend_->set_up() || fail_as_the_engine_says());
    if (!opened && was_busy())
        SQLErrText = "数据库正忙，另一个程序正在写入：" + SQLErrText;
    return opened;
}

std::unique_ptr<database_backend> transaction::make_backend() const
{
    if (dialect() == sql_dialect::sqlite)
        return std::make_unique<sqlite_backend>(Database, busy_timeout);
    return std::make_unique<odbc_backend>(sql_server_login{
        .driver = odbc_driver,
        .server = ServerName,
        .database = Database,
        .user = LogId,
        .password = LogPass,
        .parameters = DBParm,
        .read_uncommitted = Lock == "RU",
        .statement_time_limit_seconds = statement_time_limit_seconds,
    });
}

bool transaction::has_the_schema()
{
    if (schema_arguments.empty())
        return true;
    QStringList missing;
    const auto list = [&](const QString& name, const sql_arguments& arguments, const row_handler& handle) {
        return run(statement_text(dialect(), name), arguments, handle);
    };
    if (!list("missing_tables", schema_arguments,
              [&](const sql_row& row) { missing << row.text_or_empty("name"); }))
        return false;
    if (!missing.isEmpty())
        return fail("数据库中没有这些数据表：" + missing.join("、"));
    if (!list("missing_columns", {}, [&](const sql_row& row) {
            missing << row.text_or_empty("table_name") + u'.' + row.text_or_empty("column_name");
        }))
        return false;
    if (!missing.isEmpty())
        return fail("数据表中缺少这些列：" + missing.join("、"));
    return true;
}

void transaction::disconnect()
{
    if (!backend_) {
        fail(not_connected);
        return;
    }
    if (is_connected() &&
        db_parm_value(DBParm, "CommitOnDisconnect").compare("Yes", Qt::CaseInsensitive) == 0)
        commit();
    rollback();
    close();
}

void transaction::close()
{
    statements_.clear();
    backend_.reset();
    in_transaction_ = false;
    lost_.clear();
}

void transaction::refuse_if_lost(bool look)
{
    if (!backend_)
        return;
    if (lost_.isEmpty() && look)
        lost_ = backend_->gone();
    if (!lost_.isEmpty())
        throw connection_lost(error_number::database, lost_);
}

// Whatever a transaction writes reaches the file only at its commit, which looks again.
bool transaction::outside_transaction() const
{
    return AutoCommit || !in_transaction_;
}

// An event handled while another statement or a request waits would put this one in the middle of that work,
// perhaps inside its transaction.
bool transaction::refused_while_waiting()
{
    return is_waiting() && !fail(statement_waiting);
}

bool transaction::begin()
{
    if (!backend_)
        return fail(not_connected);
    refuse_if_lost(outside_transaction());
    if (AutoCommit || in_transaction_)
        return true;
    if (refused_while_waiting())
        return false;
    in_transaction_ = backend_->begin() || fail_as_the_engine_says();
    return in_transaction_;
}

bool transaction::in_transaction() const
{
    return backend_ && in_transaction_;
}

bool transaction::commit()
{
    if (!backend_)
        return fail(not_connected);
    refuse_if_lost();
    if (in_transaction_ && (refused_while_waiting() || !(backend_->commit() || fail_as_the_engine_says())))
        return false;
    in_transaction_ = false;
    return succeed();
}

// Keeps the outcome of the last operation, which is usually the reason for rolling back. One that comes while
// a statement waits belongs to work that was refused: the transaction open is that of the work that waits.
void transaction::rollback()
{
    if (is_waiting() || !backend_ || !std::exchange(in_transaction_, false))
        return;
    backend_->rollback();
}

bool transaction::execute(const QString& name, const sql_arguments& arguments)
{
    return begin() &&
           run(statement_text(dialect(), name), arguments, nullptr, statement_writes(dialect(), name));
}

bool transaction::for_each_row(const QString& name, const sql_arguments& arguments, const row_handler& handle)
{
    return for_each_row_of_text(statement_text(dialect(), name), arguments, handle);
}

bool transaction::execute_text(const QString& text, const sql_arguments& arguments)
{
    return begin() && run(text, arguments, nullptr);
}

std::optional<qint64> transaction::insert_with_key(const QString& text, const sql_arguments& arguments)
{
    return insert_returning_key(text, arguments, {});
}

std::optional<qint64> transaction::insert_named_with_key(const QString& name, const sql_arguments& arguments)
{
    return insert_returning_key(statement_text(dialect(), name), arguments,
                                statement_writes(dialect(), name));
}

// The key of the INSERT's own row, never one that a trigger made meanwhile.
std::optional<qint64> transaction::insert_returning_key(const QString& text, const sql_arguments& arguments,
                                                        const written_columns& writes)
{
    std::optional<qint64> key;
    const auto read = [&](const sql_row& row) { key = row.number_or_zero("generated_key").to_whole(); };
    if (!begin())
        return std::nullopt;
    for (const QString& statement : backend_->inserting_with_key(text)) {
        if (!run(statement, arguments, read, writes))
            return std::nullopt;
    }
    // Like an execute, the count of the INSERT.
    succeed(key ? 1 : 0);
    return key;
}

bool transaction::for_each_row_of_text(const QString& text, const sql_arguments& arguments,
                                       const row_handler& handle)
{
    return backend_ ? run(text, arguments, handle) : fail(not_connected);
}

bool transaction::run(const QString& text, const sql_arguments& arguments, const row_handler& handle,
                      const written_columns& writes)
{
    refuse_if_lost(outside_transaction());
    if (refused_while_waiting())
        return false;
    auto prepared = statements_.find(text);
    if (prepared == statements_.end()) {
        positional_statement positional = to_positional(text);
        std::unique_ptr<backend_statement> statement =
            backend_->prepare(positional.text, positional.parameters, writes);
        if (!statement)
            return fail_as_the_engine_says();
        prepared = statements_
                       .try_emplace(text, prepared_statement{.statement = std::move(statement),
                                                             .parameters = std::move(positional.parameters)})
                       .first;
    }

    const to_variant as_bound{dialect()};
    std::vector<QVariant> values;
    for (const QString& name : prepared->second.parameters)
        values.push_back(std::visit(as_bound, argument_named(arguments, name).get()));
    qint64 rows = 0;
    if (!prepared->second.statement->run(values, handle, rows))
        return fail_as_the_engine_says();
    return handle ? found(rows) : succeed(rows);
}

bool transaction::found(qint64 rows)
{
    succeed(rows);
    SQLCode = rows > 0 ? ok : no_row;
    return true;
}

bool transaction::succeed(qint64 rows)
{
    SQLCode = ok;
    SQLDBCode = 0;
    SQLNRows = rows;
    SQLErrText.clear();
    busy_ = false;
    return true;
}

bool transaction::fail(const QString& reason, int engine_code)
{
    SQLCode = failed;
    SQLDBCode = engine_code;
    SQLNRows = 0;
    SQLErrText = reason;
    busy_ = false;
    return false;
}

// Throws connection_lost when the failure leaves the connection unusable. Whatever was begun is then gone
// with it: a server rolls back the transaction of a connection that it has lost.
bool transaction::fail_as_the_engine_says()
{
    const database_failure& failure = backend_->failure();
    fail(failure.text, failure.engine_code);
    busy_ = failure.busy;
    if (!lost_.isEmpty())
        return false;
    lost_ = backend_->lost_by_failure();
    if (lost_.isEmpty())
        return false;
    in_transaction_ = false;
    statements_.clear();
    backend_->let_go();
    throw connection_lost(error_number::database, lost_);
}

write_scope::write_scope(transaction& connection) : connection_(connection)
{
    // The transaction open is that of the work that waits: this one is refused, as its statements would be.
    if (connection_.refused_while_waiting())
        return;
    if (connection_.in_transaction())
        throw script_error(error_number::unexpected, "程序错误：写入在另一个未结束的事务中开始");
    began_ = connection_.begin();
}

} // namespace smsbot
