#include "platform/database/transaction.h"

#include "platform/database/column_widths.h"
#include "platform/database/connection_text.h"
#include "platform/database/odbc_link.h"
#include "platform/os/file_access.h"
#include "platform/runtime/script_error.h"
#include "platform/runtime/waiting.h"
#include "platform/text/display_mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <unordered_map>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

// SQLite waits for a lock this long at a time; between two attempts the window's thread handles its events.
constexpr int sqlite_busy_slice_ms = 50;
constexpr auto sqlite_busy_pause = 10ms;
// While the file is checked and switched to the write-ahead log: a start that waits for a till says so.
constexpr std::chrono::milliseconds sqlite_opening_busy_timeout = 1s;
constexpr int sqlite_busy = 5;
// A server that accepts and never answers holds the program this long at each attempt to connect.
constexpr int odbc_login_timeout_seconds = 5;
// SQL Server 2008 and every later one speak it. Left to choose, FreeTDS tries an old login of another
// protocol after a silent server's time-out, and that one has no time limit.
constexpr auto tds_version = "7.3";
constexpr auto not_connected = "数据库未连接";
constexpr auto connection_gone = "与数据库服务器的连接已断开：";
constexpr auto statement_waiting = "另一项操作正在等待数据库或短信网关，请稍后再试。";
// The driver's states for a statement and for a login that ran out of time, and SQL Server's number for a
// lock that was not granted within LOCK_TIMEOUT.
constexpr auto statement_timed_out = "HYT00";
constexpr auto call_timed_out = "HYT01";
constexpr int lock_request_timed_out = 1222;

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

// SQLITE_BUSY and those of its extended codes that waiting can clear; SQLITE_BUSY_SNAPSHOT (517) cannot.
bool is_locked_out(const QSqlError& error)
{
    constexpr int busy_snapshot = 517;
    const int code = error.nativeErrorCode().toInt();
    return (code & 0xff) == sqlite_busy && code != busy_snapshot;
}

// SQLite's own busy wait would hold the window's thread for as long as a till keeps its lock, so it waits in
// slices. `text` is for a statement that is not prepared.
bool exec_when_unlocked(QSqlQuery& query, std::chrono::milliseconds wait, const QString& text = {})
{
    const auto give_up = std::chrono::steady_clock::now() + wait;
    while (!(text.isEmpty() ? query.exec() : query.exec(text))) {
        if (!is_locked_out(query.lastError()) || std::chrono::steady_clock::now() >= give_up)
            return false;
        handle_events_for(sqlite_busy_pause);
    }
    return true;
}

// The driver's own words are in English; the cause is said first.
QString why_not_logged_in(const QString& state, const QString& server)
{
    if (state == "HYT00")
        return QString("数据库服务器 %1 在 %2 秒内没有应答：").arg(server).arg(odbc_login_timeout_seconds);
    if (state.startsWith("08"))
        return "连接不到数据库服务器 " + server + "：";
    if (state == "28000")
        return "数据库服务器拒绝登录，请检查用户名和密码：";
    return {};
}

} // namespace

// SQLite through QtSql; SQL Server through ODBC of our own, since QtSql reads and writes narrow text with
// FreeTDS: values cut or lost, and every text parameter of another length a statement prepared anew.
struct transaction::link {
    struct prepared_statement {
        QSqlQuery query;
        std::unique_ptr<odbc_statement> odbc;
        QStringList parameters;
        // For each parameter, the width of the column that it writes.
        std::vector<std::optional<column_widths::width>> widths;
    };

    link() : odbc(std::make_unique<odbc_link>()) {}

    explicit link(const QString& driver) : database(QSqlDatabase::addDatabase(driver, name))
    {
        database.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }

    ~link()
    {
        prepared.clear();
        if (database.isValid()) {
            database = {};
            QSqlDatabase::removeDatabase(name);
        }
        if (moved)
            remove_own_companions();
    }

    // SQLite leaves the write-ahead log of a file that is no longer at its path beside that path when it
    // closes, and the next connection would read the log's pages into whatever file is there now.
    void remove_own_companions() const
    {
        for (const auto& [suffix, identity] : companions) {
            if (identity && identity_of(path + suffix) == identity)
                QFile::remove(path + suffix);
        }
    }

    const QString name = QUuid::createUuid().toString();
    QSqlDatabase database;
    std::unique_ptr<odbc_link> odbc;
    column_widths widths;
    std::unordered_map<QString, prepared_statement> prepared;
    bool in_transaction = false;
    // A statement ran out of time, and the connection is given up.
    bool timed_out = false;
    // The reason, once the server has gone away.
    QString lost;
    // The SQLite file that is open, the path at which it was, and the files beside it that belong to it.
    QString path;
    std::optional<file_identity> file;
    std::vector<std::pair<QString, std::optional<file_identity>>> companions;
    // Another file, or none, is at the path now.
    bool moved = false;
};

transaction::transaction() = default;
transaction::~transaction() = default;

bool transaction::was_busy() const
{
    return SQLCode == failed && dialect() == sql_dialect::sqlite && SQLDBCode == sqlite_busy;
}

bool transaction::is_connected() const
{
    return link_ && link_->lost.isEmpty();
}

sql_dialect transaction::dialect() const
{
    return DBMS.compare("SQLite", Qt::CaseInsensitive) == 0 ? sql_dialect::sqlite : sql_dialect::sql_server;
}

bool transaction::connect()
{
    disconnect();
    try {
        if (dialect() == sql_dialect::sqlite ? open_sqlite() : open_sql_server())
            return succeed();
    } catch (const connection_lost& error) {
        // Gone again while the connection was being set up.
        fail(error.text());
    }
    link_.reset();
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
    link_->path = file.absoluteFilePath();
    link_->file = identity_of(link_->path);
    link_->database.setDatabaseName(link_->path);
    link_->database.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(sqlite_busy_slice_ms));
    if (!link_->database.open())
        return fail(link_->database.lastError());
    {
        const QScopedValueRollback opening(busy_timeout, std::min(busy_timeout, sqlite_opening_busy_timeout));
        if (!has_the_schema() || !run_directly("use_write_ahead_log")) {
            if (was_busy())
                SQLErrText = "数据库正忙，另一个程序正在写入：" + SQLErrText;
            return false;
        }
    }
    kept_ = durability::power_cut;
    if (!run_directly("sync_every_commit"))
        return false;
    for (const QString& suffix : {"-wal", "-shm"})
        link_->companions.emplace_back(suffix, identity_of(link_->path + suffix));
    return true;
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
        // For whatever FreeTDS still hands over in narrow characters. Other drivers ignore the keys.
        {"ClientCharset", "UTF-8"},
        {"TDS_Version", tds_version},
    };
    // Every value is closed by ";", so that no driver reads past the end of one.
    QString connection_string;
    QString password_entry;
    for (const auto& [key, value] : values) {
        const nullable_text quoted = odbc_quoted(odbc_driver, value);
        if (!quoted)
            return fail(key + " 中有 " + odbc_driver + " 不能接受的字符：右花括号后紧跟分号");
        const QString entry = key + u'=' + *quoted + u';';
        connection_string += entry;
        if (key == "PWD")
            password_entry = entry;
    }

    link_ = std::make_unique<link>();
    link_->odbc->set_query_timeout(statement_time_limit_seconds);
    if (!link_->odbc->open(connection_string, odbc_login_timeout_seconds,
                           to_whole_number(db_parm_value(DBParm, "PacketSize")))) {
        fail(link_->odbc->failure());
        SQLErrText = why_not_logged_in(link_->odbc->failure().state, ServerName) + SQLErrText;
        // A driver may quote the connection string in its complaint. Only that entry is hidden: the password
        // itself may be a word of the complaint, such as "SQL".
        SQLErrText.replace(password_entry, "PWD=***;");
        return false;
    }

    return (Lock != "RU" || read_uncommitted()) && limit_lock_waits() && begin_transactions_by_ourselves() &&
           has_the_schema() && learn_column_widths();
}

// SQL Server keeps a statement waiting for a lock for ever unless told otherwise, and a till may hold one on
// a row that we flag for as long as its sale stays open. Half of the limit on a whole statement, so that a
// lock held by a till fails the statement with an error that names it. Plain, since SQL Server undoes a SET
// at the end of a prepared statement.
bool transaction::limit_lock_waits()
{
    const QString limit = QString("SET LOCK_TIMEOUT %1").arg(statement_time_limit_seconds * 1000 / 2);
    return link_->odbc->execute_directly(limit) || fail("不能设置锁等待时间：" + link_->odbc->failure().text);
}

// With auto-commit off for good, a commit or rollback begins the next transaction in the same request.
// Turning it off and on around every write would cost a request for each, and turning it on is a rollback of
// its own. The transaction that is always open holds no lock between writes: reads are uncommitted.
bool transaction::begin_transactions_by_ourselves()
{
    return link_->odbc->set_auto_commit(false) || fail(link_->odbc->failure());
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

bool transaction::learn_column_widths()
{
    const bool read = run(statement_text(dialect(), "column_widths"), {}, [&](const sql_row& row) {
        link_->widths.learn(row.text_or_empty("table_name"), row.text_or_empty("column_name"),
                            row.text_or_empty("data_type"), row.number_or_zero("width").to_whole());
    });
    return read || fail("不能读取数据表的列宽：" + SQLErrText);
}

// Otherwise every read would wait for a till's open transaction.
bool transaction::read_uncommitted()
{
    constexpr int read_uncommitted_level = 1;
    if (!run_directly("read_uncommitted"))
        return fail("不能设置隔离级别 READ UNCOMMITTED：" + SQLErrText);
    std::optional<decimal> level;
    if (!run(statement_text(dialect(), "isolation_level"), {},
             [&](const sql_row& row) { level = row.number("level"); }))
        return fail("不能读取隔离级别：" + SQLErrText);
    if (level != decimal(read_uncommitted_level))
        return fail("隔离级别 READ UNCOMMITTED 没有生效");
    return true;
}

// Neither prepared nor through a cursor: SQL Server undoes a SET at the end of either.
bool transaction::run_directly(const QString& name)
{
    if (link_->odbc)
        return link_->odbc->execute_directly(statement_text(dialect(), name)) ? succeed()
                                                                              : fail(link_->odbc->failure());
    QSqlQuery query(link_->database);
    query.setForwardOnly(true);
    return exec_when_unlocked(query, busy_timeout, statement_text(dialect(), name)) ? succeed()
                                                                                    : fail(query.lastError());
}

void transaction::disconnect()
{
    if (!link_) {
        fail(not_connected);
        return;
    }
    if (is_connected() &&
        db_parm_value(DBParm, "CommitOnDisconnect").compare("Yes", Qt::CaseInsensitive) == 0)
        commit();
    rollback();
    link_.reset();
}

void transaction::refuse_if_lost()
{
    if (!link_)
        return;
    // What would be written into a file that is no longer at the path is lost at exit, and the file now there
    // would be read by nobody.
    if (link_->lost.isEmpty() && link_->file && identity_of(link_->path) != link_->file) {
        link_->moved = true;
        link_->lost = "数据库文件已被删除或替换：" + QDir::toNativeSeparators(link_->path) +
                      "。短信暂停发送，直到重新打开这个文件";
    }
    if (!link_->lost.isEmpty())
        throw connection_lost(error_number::database, link_->lost);
}

bool transaction::begin()
{
    if (!link_)
        return fail(not_connected);
    refuse_if_lost();
    if (AutoCommit || link_->in_transaction)
        return true;
    // ODBC's transaction is already open; it began with the last commit or rollback.
    link_->in_transaction = link_->odbc || run_sqlite_control("begin");
    return link_->in_transaction;
}

// QtSql would prepare the statement anew at every message.
bool transaction::run_sqlite_control(const QString& statement)
{
    return run(statement_text(sql_dialect::sqlite, statement), {}, nullptr);
}

bool transaction::end_odbc_transaction()
{
    return link_->odbc->end_transaction(true) || fail(link_->odbc->failure());
}

bool transaction::in_transaction() const
{
    return link_ && link_->in_transaction;
}

bool transaction::commit()
{
    if (!link_)
        return fail(not_connected);
    refuse_if_lost();
    if (link_->in_transaction && !(link_->odbc ? end_odbc_transaction() : run_sqlite_control("commit")))
        return false;
    link_->in_transaction = false;
    return succeed();
}

bool transaction::keep_commits_through(durability kept)
{
    if (kept == kept_ || !link_ || link_->odbc || link_->in_transaction)
        return kept == kept_;
    // Not through run_directly(), which would clear the outcome of the last operation.
    QSqlQuery query(link_->database);
    const bool set = query.exec(statement_text(
        sql_dialect::sqlite, kept == durability::crash ? "sync_at_checkpoints" : "sync_every_commit"));
    if (set)
        kept_ = kept;
    return set;
}

// Keeps the outcome of the last operation, which is usually the reason for rolling back. One that comes while
// a statement waits belongs to work that was refused: the transaction open is that of the work that waits.
void transaction::rollback()
{
    if (is_waiting() || !link_ || !std::exchange(link_->in_transaction, false))
        return;
    if (!link_->odbc)
        link_->database.rollback();
    else if (link_->lost.isEmpty())
        link_->odbc->end_transaction(false);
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

// SQL Server's @@IDENTITY would also take a key made by a trigger, and a prepared INSERT's SCOPE_IDENTITY()
// is gone once it returns, so the key is read in the same batch. SQLite's last rowid is the INSERT's own
// whatever its triggers insert, but QtSql runs one statement at a time.
std::optional<qint64> transaction::insert_with_key(const QString& text, const sql_arguments& arguments)
{
    return insert_returning_key(text, arguments, {});
}

std::optional<qint64> transaction::insert_named_with_key(const QString& name, const sql_arguments& arguments)
{
    return insert_returning_key(statement_text(dialect(), name), arguments,
                                statement_writes(dialect(), name));
}

std::optional<qint64> transaction::insert_returning_key(const QString& text, const sql_arguments& arguments,
                                                        const written_columns& writes)
{
    std::optional<qint64> key;
    const auto read = [&](const sql_row& row) { key = row.number_or_zero("generated_key").to_whole(); };
    const QString generated_key = statement_text(dialect(), "generated_key");
    if (!begin())
        return std::nullopt;
    if (link_->odbc) {
        if (!run(text + ";\n" + generated_key, arguments, read, writes))
            return std::nullopt;
    } else if (!run(text, arguments, nullptr, writes) || !run(generated_key, {}, read)) {
        return std::nullopt;
    }
    // Like an execute, the count of the INSERT.
    succeed(key ? 1 : 0);
    return key;
}

bool transaction::for_each_row_of_text(const QString& text, const sql_arguments& arguments,
                                       const row_handler& handle)
{
    return link_ ? run(text, arguments, handle) : fail(not_connected);
}

bool transaction::run(const QString& text, const sql_arguments& arguments, const row_handler& handle,
                      const written_columns& writes)
{
    refuse_if_lost();
    // An event handled while another statement or a request waits would put this one in the middle of that
    // work, perhaps inside its transaction.
    if (is_waiting())
        return fail(statement_waiting);
    auto statement = link_->prepared.find(text);
    if (statement == link_->prepared.end()) {
        const positional_statement positional = to_positional(text);
        link::prepared_statement fresh{.query = QSqlQuery(link_->database),
                                       .parameters = positional.parameters};
        if (link_->odbc) {
            fresh.odbc = link_->odbc->prepare(positional.text);
            if (!fresh.odbc)
                return fail(link_->odbc->failure());
            for (const QString& parameter : positional.parameters) {
                const auto written = writes.constFind(parameter);
                fresh.widths.push_back(written == writes.cend()
                                           ? std::nullopt
                                           : link_->widths.of(written->table, written->column));
            }
        } else {
            fresh.query.setForwardOnly(true);
            if (!fresh.query.prepare(positional.text))
                return fail(fresh.query.lastError());
        }
        statement = link_->prepared.try_emplace(text, std::move(fresh)).first;
    }

    const link::prepared_statement& prepared = statement->second;
    std::vector<QVariant> values;
    for (const QString& name : prepared.parameters) {
        QVariant value = std::visit(to_variant{dialect()}, argument_named(arguments, name).get());
        const std::size_t position = values.size();
        if (position < prepared.widths.size() && prepared.widths[position] &&
            value.typeId() == QMetaType::QString && !value.isNull())
            value = column_widths::cut(value.toString(), *prepared.widths[position]);
        values.push_back(std::move(value));
    }
    if (!statement->second.odbc)
        return run_sqlite(statement->second.query, values, handle);
    try {
        return run_odbc(*statement->second.odbc, values, handle);
    } catch (const connection_lost&) {
        // Once the statement has let go of its handle.
        if (link_->timed_out) {
            link_->prepared.clear();
            link_->odbc->close();
        }
        throw;
    }
}

bool transaction::run_sqlite(QSqlQuery& query, const std::vector<QVariant>& values, const row_handler& handle)
{
    const auto finish = qScopeGuard([&] { query.finish(); });
    for (int position = 0; position < static_cast<int>(values.size()); ++position)
        query.bindValue(position, values[static_cast<std::size_t>(position)]);
    if (!exec_when_unlocked(query, busy_timeout))
        return fail(query.lastError());
    if (!handle)
        return succeed(query.numRowsAffected());

    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    sql_row row(columns);
    qint64 rows = 0;
    for (; query.next(); ++rows) {
        row.values.assign(static_cast<std::size_t>(record.count()), {});
        for (int i = 0; i < record.count(); ++i) {
            if (!query.isNull(i))
                row.values[static_cast<std::size_t>(i)] = query.value(i);
        }
        handle(row);
    }
    if (query.lastError().isValid())
        return fail(query.lastError());
    return found(rows);
}

bool transaction::run_odbc(odbc_statement& statement, const std::vector<QVariant>& values,
                           const row_handler& handle)
{
    auto finish = qScopeGuard([&] { statement.close(); });
    // Closed first: the check for a lost server is a statement of its own.
    const auto closed_and_failed = [&] {
        const odbc_failure failure = link_->odbc->failure();
        finish.dismiss();
        statement.close();
        return fail(failure);
    };
    // A distant server may take its time, and the window must go on answering meanwhile.
    if (!while_handling_events([&] { return statement.execute(values); }))
        return closed_and_failed();
    if (!handle) {
        const qint64 rows = statement.rows_affected();
        return statement.finish() ? succeed(rows) : closed_and_failed();
    }

    qint64 rows = 0;
    if (statement.first_rows()) {
        sql_row row(statement.columns());
        for (; statement.fetch(row.values); ++rows)
            handle(row);
    }
    if (statement.failed() || !statement.finish())
        return closed_and_failed();
    return found(rows);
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
    return fail(error.databaseText().isEmpty() ? error.driverText() : error.databaseText(),
                error.nativeErrorCode().toInt());
}

bool transaction::fail(const odbc_failure& failure)
{
    fail(failure.text, failure.native_code);
    if (link_ && link_->odbc && link_->odbc->is_open() && link_->lost.isEmpty() &&
        (failure.state == statement_timed_out || failure.state == call_timed_out ||
         failure.native_code == lock_request_timed_out)) {
        // A statement cut off by its limit may leave the connection waiting on a server that has stalled. The
        // connection is dropped, so that the server rolls back what we began and releases the tills' rows,
        // and the next tick connects anew. The statement that failed is still in run_odbc().
        link_->in_transaction = false;
        link_->timed_out = true;
        link_->lost =
            QString("数据库服务器在 %1 秒内没有完成语句：").arg(statement_time_limit_seconds) + SQLErrText;
        throw connection_lost(error_number::database, link_->lost);
    }
    // Drivers differ in how they say that the server is gone, so the server is asked.
    if (link_ && link_->odbc && link_->odbc->is_open() && link_->lost.isEmpty() && !server_answers()) {
        link_->in_transaction = false;
        link_->lost = connection_gone + SQLErrText;
        throw connection_lost(error_number::database, link_->lost);
    }
    return false;
}

write_scope::write_scope(transaction& connection, durability kept) : connection_(connection)
{
    // The transaction open is that of the work that waits: this one is refused, as its statements would be.
    if (is_waiting()) {
        connection_.fail(statement_waiting);
        return;
    }
    if (connection_.in_transaction())
        throw script_error(error_number::unexpected, "程序错误：写入在另一个未结束的事务中开始");
    // SQLite takes the change only between transactions.
    if (kept != durability::power_cut)
        connection_.keep_commits_through(kept);
    began_ = connection_.begin();
}

bool transaction::server_answers() const
{
    return link_->odbc->execute_directly(statement_text(sql_dialect::sql_server, "server_answers"));
}

} // namespace smsbot
