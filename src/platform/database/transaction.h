#pragma once

#include "platform/database/database_backend.h"
#include "platform/database/sql_value.h"
#include "platform/runtime/script_error.h"

#include <chrono>
#include <memory>
#include <unordered_map>

namespace smsbot {

// A statement failed because the connection to the server is gone. Whatever the statement was to do has not
// happened; the connection stays unusable until connect() succeeds again.
class connection_lost : public script_error {
public:
    using script_error::script_error;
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

    using row_handler = smsbot::row_handler;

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
    struct prepared_statement {
        std::unique_ptr<backend_statement> statement;
        QStringList parameters;
    };

    bool open();
    std::unique_ptr<database_backend> make_backend() const;
    bool has_the_schema();
    std::optional<qint64> insert_returning_key(const QString& text, const sql_arguments& arguments,
                                               const written_columns& writes);
    bool begin();
    bool refused_while_waiting();
    bool run(const QString& text, const sql_arguments& arguments, const row_handler& handle,
             const written_columns& writes = {});
    bool found(qint64 rows);
    bool succeed(qint64 rows = 0);
    bool fail(const QString& reason, int engine_code = 0);
    bool fail_as_the_engine_says();
    // Throws connection_lost once the connection is known lost; with `look`, it first asks the backend
    // whether the file is still the one at its path.
    void refuse_if_lost(bool look = true);
    // Where a statement is a transaction of its own, and is checked as one.
    bool outside_transaction() const;
    void close();

    std::unique_ptr<database_backend> backend_;
    // By text. After the backend, so that they go before it.
    std::unordered_map<QString, prepared_statement> statements_;
    bool in_transaction_ = false;
    // The reason, once the connection is lost.
    QString lost_;
    // The last failure was a lock that another connection held for too long.
    bool busy_ = false;
};

// The writes that belong together, such as a history row and its mark, in a transaction of their own.
// Leaving the scope without a commit, by an error or an exception, rolls them back: an open transaction would
// keep SQLite's write lock, and a later commit would store half of them.
//
// A scope inside another transaction would commit or roll back the other's writes with its own, so that is a
// program error. Whether the transaction could begin is in began(); a write in a scope that did not begin
// fails as any other would.
class write_scope {
public:
    explicit write_scope(transaction& connection);
    ~write_scope()
    {
        if (!committed_)
            connection_.rollback();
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
