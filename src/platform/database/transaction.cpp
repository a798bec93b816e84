#include "platform/database/transaction.h"

#include "platform/database/connection_text.h"
#include "platform/os/file_access.h"
#include "platform/runtime/script_error.h"
#include "platform/text/display_mask.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <unordered_map>

namespace smsbot {
namespace {

// Long, because giving up on a till's lock means that a message which has gone out stays unrecorded.
constexpr int sqlite_busy_timeout_ms = 30'000;
constexpr int odbc_login_timeout_seconds = 15;
constexpr auto not_connected = "数据库未连接";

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

struct transaction::link {
    struct prepared_statement {
        QSqlQuery query;
        QStringList parameters;
    };

    explicit link(const QString& driver) : database(QSqlDatabase::addDatabase(driver, name))
    {
        database.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }

    ~link()
    {
        prepared.clear();
        database = {};
        QSqlDatabase::removeDatabase(name);
    }

    const QString name = QUuid::createUuid().toString();
    QSqlDatabase database;
    std::unordered_map<QString, prepared_statement> prepared;
    bool in_transaction = false;
};

transaction::transaction() = default;
transaction::~transaction() = default;

sql_dialect transaction::dialect() const
{
    return DBMS.compare("SQLite", Qt::CaseInsensitive) == 0 ? sql_dialect::sqlite : sql_dialect::sql_server;
}

bool transaction::connect()
{
    disconnect();
    if (dialect() == sql_dialect::sqlite ? open_sqlite() : open_sql_server())
        return succeed();

    link_.reset();
    // A driver may quote the connection string in its complaint.
    if (!LogPass.isEmpty())
        SQLErrText.replace(odbc_quoted(odbc_driver, LogPass).value_or(LogPass), "***")
            .replace(LogPass, "***");
    return false;
}

bool transaction::open_sqlite()
{
    // SQLite would create a missing file, adopt an empty one, and open a protected one for reading only.
    const QFileInfo file(Database);
    if (!file.isFile())
        return fail("数据库文件不存在");
    if (!can_read_and_write(file.absoluteFilePath()))
        return fail("没有读写数据库文件的权限");
    if (file.size() == 0)
        return fail("数据库文件是空的");

    link_ = std::make_unique<link>("QSQLITE");
    link_->database.setDatabaseName(file.absoluteFilePath());
    link_->database.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(sqlite_busy_timeout_ms));
    if (!link_->database.open())
        return fail(link_->database.lastError());
    return run_directly("use_write_ahead_log") && run_directly("sync_every_commit");
}

bool transaction::open_sql_server()
{
    // Left to itself a driver would try a server of its own choosing.
    if (ServerName.isEmpty() && Database.isEmpty())
        return fail("没有找到数据库连接参数");

    const std::pair<QString, QString> values[]{
        {"DRIVER", odbc_driver},
        {"SERVER", ServerName},
        {"DATABASE", Database},
        {"UID", LogId},
        {"PWD", LogPass},
        {"APP", db_parm_value(DBParm, "AppName")},
        {"WSID", db_parm_value(DBParm, "Host")},
        // QtSql talks to FreeTDS in UTF-8. Other drivers ignore the key.
        {"ClientCharset", "UTF-8"},
    };
    // Every value is closed by ";": QtSql would append the login unclosed, and FreeTDS would then take the
    // string's final zero for part of the password.
    QString connection_string;
    for (const auto& [key, value] : values) {
        const nullable_text quoted = odbc_quoted(odbc_driver, value);
        if (!quoted)
            return fail(key + " 中有 " + odbc_driver + " 不能接受的字符：右花括号后紧跟分号");
        connection_string += key + u'=' + *quoted + u';';
    }

    link_ = std::make_unique<link>("QODBC");
    QSqlDatabase& database = link_->database;
    database.setDatabaseName(connection_string);
    QString options = QString("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(odbc_login_timeout_seconds);
    if (const qint64 packet_size = to_whole_number(db_parm_value(DBParm, "PacketSize")); packet_size > 0)
        options += QString(";SQL_ATTR_PACKET_SIZE=%1").arg(packet_size);
    database.setConnectOptions(options);
    if (!database.open())
        return fail(database.lastError());

    // A source that has no such level still works; its reads merely wait for writers.
    if (Lock == "RU")
        run_directly("read_uncommitted");
    return true;
}

// Not prepared: SQL Server undoes a SET at the end of a prepared statement.
bool transaction::run_directly(const QString& name)
{
    QSqlQuery query(link_->database);
    return query.exec(statement_text(dialect(), name)) ? succeed() : fail(query.lastError());
}

void transaction::disconnect()
{
    if (!link_) {
        fail(not_connected);
        return;
    }
    if (db_parm_value(DBParm, "CommitOnDisconnect").compare("Yes", Qt::CaseInsensitive) == 0)
        commit();
    rollback();
    link_.reset();
}

bool transaction::begin()
{
    if (!link_)
        return fail(not_connected);
    if (AutoCommit || link_->in_transaction)
        return true;
    link_->in_transaction = control("begin", &QSqlDatabase::transaction);
    return link_->in_transaction;
}

// ODBC has calls of its own for this. For SQLite, QtSql would prepare the statement anew at every message.
bool transaction::control(const QString& sqlite_statement, bool (QSqlDatabase::*call)())
{
    if (dialect() == sql_dialect::sqlite)
        return run(statement_text(sql_dialect::sqlite, sqlite_statement), {}, nullptr);
    return (link_->database.*call)() || fail(link_->database.lastError());
}

bool transaction::commit()
{
    if (!link_)
        return fail(not_connected);
    if (link_->in_transaction && !control("commit", &QSqlDatabase::commit))
        return false;
    link_->in_transaction = false;
    return succeed();
}

// Keeps the outcome of the last operation, which is usually the reason for rolling back.
void transaction::rollback()
{
    if (link_ && std::exchange(link_->in_transaction, false))
        link_->database.rollback();
}

bool transaction::execute(const QString& name, const sql_arguments& arguments)
{
    return execute_text(statement_text(dialect(), name), arguments);
}

bool transaction::for_each_row(const QString& name, const sql_arguments& arguments, const row_handler& handle)
{
    return for_each_row_of_text(statement_text(dialect(), name), arguments, handle);
}

bool transaction::execute_text(const QString& text, const sql_arguments& arguments)
{
    return begin() && run(text, arguments, nullptr);
}

bool transaction::for_each_row_of_text(const QString& text, const sql_arguments& arguments,
                                       const row_handler& handle)
{
    return link_ ? run(text, arguments, handle) : fail(not_connected);
}

bool transaction::run(const QString& text, const sql_arguments& arguments, const row_handler& handle)
{
    auto statement = link_->prepared.find(text);
    if (statement == link_->prepared.end()) {
        const positional_statement positional = to_positional(text);
        QSqlQuery fresh(link_->database);
        fresh.setForwardOnly(true);
        if (!fresh.prepare(positional.text))
            return fail(fresh.lastError());
        statement = link_->prepared.try_emplace(text, std::move(fresh), positional.parameters).first;
    }

    QSqlQuery& query = statement->second.query;
    const auto finish = qScopeGuard([&] { query.finish(); });
    int position = 0;
    for (const QString& name : std::as_const(statement->second.parameters))
        query.bindValue(position++, std::visit(to_variant{dialect()}, argument_named(arguments, name).get()));
    if (!query.exec())
        return fail(query.lastError());
    if (!handle)
        return succeed(query.numRowsAffected());

    qint64 rows = 0;
    for (const sql_row row(query); query.next(); ++rows)
        handle(row);
    if (query.lastError().isValid())
        return fail(query.lastError());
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
    return true;
}

bool transaction::fail(const QString& reason, int engine_code)
{
    SQLCode = failed;
    SQLDBCode = engine_code;
    SQLNRows = 0;
    SQLErrText = reason;
    return false;
}

bool transaction::fail(const QSqlError& error)
{
    // ODBC lists one number for each diagnostic record; the first is the cause.
    return fail(error.databaseText().isEmpty() ? error.driverText() : error.databaseText(),
                error.nativeErrorCode().section(u';', 0, 0).toInt());
}

} // namespace smsbot
