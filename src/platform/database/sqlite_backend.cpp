#include "platform/database/sqlite_backend.h"

#include "platform/runtime/waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

// SQLite waits for a lock this long at a time; between two attempts the window's thread handles its events.
constexpr int busy_slice_ms = 50;
constexpr auto busy_pause = 10ms;
// While the file is checked and switched to the write-ahead log: a start that waits for a till says so.
constexpr std::chrono::milliseconds opening_busy_timeout = 1s;
constexpr int sqlite_busy = 5;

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
        handle_events_for(busy_pause);
    }
    return true;
}

} // namespace

class sqlite_statement : public backend_statement {
public:
    explicit sqlite_statement(sqlite_backend& backend) : backend_(backend), query_(backend.database_)
    {
        query_.setForwardOnly(true);
    }

    bool prepare(const QString& text) { return query_.prepare(text) || backend_.fail(query_.lastError()); }

    bool run(const std::vector<QVariant>& values, const row_handler& handle, qint64& rows) override
    {
        const auto finish = qScopeGuard([&] { query_.finish(); });
        for (int position = 0; position < static_cast<int>(values.size()); ++position)
            query_.bindValue(position, values[static_cast<std::size_t>(position)]);
        if (!exec_when_unlocked(query_, backend_.wait_))
            return backend_.fail(query_.lastError());
        if (!handle) {
            rows = query_.numRowsAffected();
            return true;
        }

        const QSqlRecord record = query_.record();
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        sql_row row(columns);
        for (rows = 0; query_.next(); ++rows) {
            row.values.assign(static_cast<std::size_t>(record.count()), {});
            for (int i = 0; i < record.count(); ++i) {
                if (!query_.isNull(i))
                    row.values[static_cast<std::size_t>(i)] = query_.value(i);
            }
            handle(row);
        }
        return !query_.lastError().isValid() || backend_.fail(query_.lastError());
    }

private:
    sqlite_backend& backend_;
    QSqlQuery query_;
};

sqlite_backend::sqlite_backend(const QString& path, std::chrono::milliseconds busy_timeout)
    : name_(QUuid::createUuid().toString()), database_(QSqlDatabase::addDatabase("QSQLITE", name_)),
      path_(QFileInfo(path).absoluteFilePath()), busy_timeout_(busy_timeout),
      wait_(std::min(busy_timeout, opening_busy_timeout))
{
    database_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

sqlite_backend::~sqlite_backend()
{
    begin_.reset();
    commit_.reset();
    database_ = {};
    QSqlDatabase::removeDatabase(name_);
    if (moved_)
        remove_own_companions();
}

bool sqlite_backend::open()
{
    // SQLite would create a missing file, adopt an empty one, and open a protected one for reading only.
    const QFileInfo file(path_);
    if (!file.isFile())
        return database_backend::fail({.text = "数据库文件不存在"});
    if (!can_read_and_write(path_))
        return database_backend::fail({.text = "没有读写数据库文件的权限"});
    if (file.size() == 0)
        return database_backend::fail({.text = "数据库文件是空的"});

    file_ = identity_of(path_);
    database_.setDatabaseName(path_);
    database_.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_slice_ms));
    return database_.open() || fail(database_.lastError());
}

// The schema has been checked before anything in or beside the file changes.
bool sqlite_backend::set_up()
{
    if (!run_directly("use_write_ahead_log"))
        return false;
    wait_ = busy_timeout_;
    if (!run_directly("sync_every_commit"))
        return false;
    for (const char* suffix : {"-wal", "-shm"})
        companions_.emplace_back(suffix, identity_of(path_ + suffix));
    return true;
}

std::unique_ptr<backend_statement> sqlite_backend::prepare(const QString& text, const QStringList&,
                                                           const written_columns&)
{
    auto statement = std::make_unique<sqlite_statement>(*this);
    return statement->prepare(text) ? std::move(statement) : nullptr;
}

// The last rowid is the INSERT's own whatever its triggers insert, but QtSql runs one statement at a time.
QStringList sqlite_backend::inserting_with_key(const QString& insert) const
{
    return {insert, statement_text(sql_dialect::sqlite, "generated_key")};
}

bool sqlite_backend::begin()
{
    return run_control(begin_, "begin");
}

bool sqlite_backend::commit()
{
    return run_control(commit_, "commit");
}

// QtSql would prepare the statement anew at every message.
bool sqlite_backend::run_control(std::unique_ptr<sqlite_statement>& statement, const QString& name)
{
    if (!statement) {
        auto fresh = std::make_unique<sqlite_statement>(*this);
        if (!fresh->prepare(statement_text(sql_dialect::sqlite, name)))
            return false;
        statement = std::move(fresh);
    }
    qint64 rows = 0;
    return statement->run({}, nullptr, rows);
}

void sqlite_backend::rollback()
{
    database_.rollback();
}

// What would be written into a file that is no longer at the path is lost at exit, and the file now there
// would be read by nobody.
QString sqlite_backend::gone()
{
    if (!file_ || identity_of(path_) == file_)
        return {};
    moved_ = true;
    return "数据库文件已被删除或替换：" + QDir::toNativeSeparators(path_) +
           "。短信暂停发送，直到重新打开这个文件";
}

bool sqlite_backend::run_directly(const QString& name)
{
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    return exec_when_unlocked(query, wait_, statement_text(sql_dialect::sqlite, name)) ||
           fail(query.lastError());
}

bool sqlite_backend::fail(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt();
    return database_backend::fail(
        {.text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText(),
         .engine_code = code,
         .busy = code == sqlite_busy});
}

// SQLite leaves the write-ahead log of a file that is no longer at its path beside that path when it closes,
// and the next connection would read the log's pages into whatever file is there now.
void sqlite_backend::remove_own_companions() const
{
    for (const auto& [suffix, identity] : companions_) {
        if (identity && identity_of(path_ + suffix) == identity)
            QFile::remove(path_ + suffix);
    }
}

} // namespace smsbot
