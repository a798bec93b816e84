#pragma once

#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/database/statements.h"
#include "platform/runtime/script_error.h"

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

    // The same for a statement that was put together at run time. Its values are still bound.
    bool execute_text(const QString& text, const sql_arguments& arguments = {});
    bool for_each_row_of_text(const QString& text, const sql_arguments& arguments, const row_handler& handle);

private:
    struct link;

    bool open_sqlite();
    bool open_sql_server();
    bool has_the_schema();
    bool read_uncommitted();
    bool learn_column_widths();
    bool run_directly(const QString& name);
    bool begin();
    bool control(const QString& sqlite_statement);
    bool run(const QString& text, const sql_arguments& arguments, const row_handler& handle);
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
};

// The writes that belong together, such as a history row and its mark. Leaving the scope without a commit, by
// an error or an exception, rolls them back: an open transaction would keep SQLite's write lock, and a later
// commit would store half of them.
class write_scope {
public:
    explicit write_scope(transaction& connection) : connection_(connection) {}
    ~write_scope()
    {
        if (!committed_)
            connection_.rollback();
    }
    Q_DISABLE_COPY_MOVE(write_scope)

    bool commit() { return committed_ = connection_.commit(); }

private:
    transaction& connection_;
    bool committed_ = false;
};

} // namespace smsbot
