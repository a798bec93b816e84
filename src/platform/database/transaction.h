#pragma once

#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/database/statements.h"
#include "platform/runtime/script_error.h"

#include <chrono>
#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace smsbot {

class odbc_statement;
struct odbc_failure;

// A statement failed because the connection to the server is gone. Whatever the statement was to do has not
// happened; the connection stays unusable until connect() succeeds again.
class connection_lost : public script_error {
public:
    using script_error::script_error;
};

// What the commits of a connection must survive. SQL Server keeps every commit through both.
enum class durability {
    power_cut,
    // The program's death, but not the computer's: SQLite then syncs its log to disk only at checkpoints.
    crash,
};

// The transaction object: one connection to an SQLite file or, through ODBC, to SQL Server.
//
// With AutoCommit off, the first write begins a transaction that lasts until commit() or rollback(). A read
// begins none and is finished when it returns, so an idle connection holds no lock.
class transaction {
public:
    // "SQLite", with a file path in Database; any other name means SQL Server.
    QString DBMS;
    QString Database;
    QString ServerName;
    QString LogId;
    QString LogPass;
    // "RU" reads uncommitted rows.
    QString Lock;
    // Understood: AppName, Host, PacketSize and CommitOnDisconnect.
    QString DBParm;
    bool AutoCommit = false;
    QString odbc_driver;
    // How long a statement on SQL Server may take, waits for a lock included; set before connecting. One that
    // runs out of time throws connection_lost, and the connection is made anew.
    int statement_time_limit_seconds = 20;
    // How long an SQLite statement waits for another connection's write lock; read by connect().
    std::chrono::milliseconds busy_timeout = std::chrono::seconds(30);
    // Bound to the statements missing_tables and missing_columns, which connect() asks before anything in or
    // beside an SQLite file changes: a database that lacks what they name is refused. Nothing is asked while
    // this is empty.
    sql_arguments schema_arguments;

    // The outcome of the last operation.
    enum code { ok = 0, no_row = 100, failed = -1 };
    int SQLCode = ok;
    // The engine's own number of the error.
    int SQLDBCode = 0;
    qint64 SQLNRows = 0;
    QString SQLErrText;

    transaction();
    ~transaction();

    bool connect();
    void disconnect();
    // False too once the server has gone away.
    bool is_connected() const;
    // The last operation failed because another program held the SQLite file's lock for too long.
    bool was_busy() const;
    sql_dialect dialect() const;

    bool commit();
    void rollback();
    // A write has begun a transaction that is neither committed nor rolled back.
    bool in_transaction() const;
    // For the commits from now on; SQLite refuses to change it while a transaction is open.
    bool keep_commits_through(durability kept);

    using row_handler = std::function<void(const sql_row&)>;

    // Named statements (see db/). Each answers false when the database reports an error, and throws
    // connection_lost when the server is gone. A row handler must not run another statement: SQL Server
    // allows one active result per connection.
    bool execute(const QString& name, const sql_arguments& arguments = {});
    bool for_each_row(const QString& name, const sql_arguments& arguments, const row_handler& handle);

    // The decoded rows, as far as they could be read.
    template <class Decode>
    auto select_all(const QString& name, const sql_arguments& arguments, Decode decode)
    {
        std::vector<std::invoke_result_t<Decode, const sql_row&>> rows;
        for_each_row(name, arguments, [&](const sql_row& row) { rows.push_back(decode(row)); });
        return rows;
    }

    // The decoded first row; nothing when there is none or the query fails.
    template <class Decode>
    auto select_one(const QString& name, const sql_arguments& arguments, Decode decode)
    {
        std::optional<std::invoke_result_t<Decode, const sql_row&>> first;
        for_each_row(name, arguments, [&](const sql_row& row) {
            if (!first)
                first.emplace(decode(row));
        });
        return first;
    }

    // The same for a statement that was put together at run time. Its values are still bound, but never cut:
    // a value that a named statement writes is cut to fit its column where the statement declares it.
    bool execute_text(const QString& text, const sql_arguments& arguments = {});
    // An INSERT into a table whose key the database makes: the key of its own row, never one that a shop's
    // trigger made meanwhile. Nothing when it fails.
    std::optional<qint64> insert_with_key(const QString& text, const sql_arguments& arguments);
    // The same for a named statement, whose values are cut as execute() cuts them.
    std::optional<qint64> insert_named_with_key(const QString& name, const sql_arguments& arguments);
    bool for_each_row_of_text(const QString& text, const sql_arguments& arguments, const row_handler& handle);

private:
    friend class write_scope;
    struct link;

    bool open_sqlite();
    bool open_sql_server();
    bool has_the_schema();
    bool read_uncommitted();
    bool limit_lock_waits();
    bool begin_transactions_by_ourselves();
    bool learn_column_widths();
    bool run_directly(const QString& name);
    std::optional<qint64> insert_returning_key(const QString& text, const sql_arguments& arguments,
                                               const written_columns& writes);
    bool begin();
    bool run_sqlite_control(const QString& statement);
    bool end_odbc_transaction();
    bool run(const QString& text, const sql_arguments& arguments, const row_handler& handle,
             const written_columns& writes = {});
    bool run_sqlite(QSqlQuery& query, const std::vector<QVariant>& values, const row_handler& handle);
    bool run_odbc(odbc_statement& statement, const std::vector<QVariant>& values, const row_handler& handle);
    bool found(qint64 rows);
    bool succeed(qint64 rows = 0);
    bool fail(const QString& reason, int engine_code = 0);
    bool fail(const QSqlError& error);
    bool fail(const odbc_failure& failure);
    bool server_answers() const;
    void refuse_if_lost();

    std::unique_ptr<link> link_;
    durability kept_ = durability::power_cut;
};

// The writes that belong together, such as a history row and its mark, in a transaction of their own.
// Leaving the scope without a commit, by an error or an exception, rolls them back: an open transaction would
// keep SQLite's write lock, and a later commit would store half of them.
//
// A scope inside another transaction would commit or roll back the other's writes with its own, so that is a
// program error. Whether the transaction could begin is in began(); a write in a scope that did not begin
// fails as any other would. Its commit may be one that need only outlive the program; the commits after it
// are kept through a power cut again.
class write_scope {
public:
    explicit write_scope(transaction& connection, durability kept = durability::power_cut);
    ~write_scope()
    {
        if (!committed_)
            connection_.rollback();
        connection_.keep_commits_through(durability::power_cut);
    }
    Q_DISABLE_COPY_MOVE(write_scope)

    bool began() const { return began_; }
    bool commit() { return committed_ = connection_.commit(); }

private:
    transaction& connection_;
    bool began_ = false;
    bool committed_ = false;
};

} // namespace smsbot
