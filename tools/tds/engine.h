#pragma once

#include "tds/catalogue.h"
#include "tds/server_error.h"
#include "tds/server_version.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace smsbot::tds {

struct result_set {
    std::vector<QString> names;
    std::vector<column_type> types;
    std::vector<std::vector<QVariant>> rows;
};

// What one statement did.
struct outcome {
    std::optional<result_set> rows;
    // Rows written, or read by a query; none for a statement that counts nothing.
    std::optional<qint64> count;
    std::optional<server_error> error;
};

// A session as the server's process list shows it.
struct session_info {
    int spid = 0;
    QString program;
    QString host;
    QString database;
    QString login;
    // As sys.dm_exec_sessions numbers it: 1 read uncommitted, 2 read committed.
    int isolation_level = 2;
};

// What a session's statements may see of the server as a whole.
struct server_view {
    std::function<catalogue()> declared_types;
    std::function<QStringList()> denied_tables;
    std::function<std::vector<session_info>()> sessions;
    std::function<std::optional<int>(const QString& database)> database_id;
    std::function<server_version()> version;
};

// A session's SQLite connection, with what T-SQL keeps per session: the transaction count, SET options.
class engine {
public:
    enum class transaction_event { none, began, committed, rolled_back };

    engine(const QString& file, server_view server, session_info& session);
    ~engine();
    Q_DISABLE_COPY_MOVE(engine)

    // Each statement of a batch in turn, up to the first that fails, with IF and BEGIN...END as T-SQL has
    // them. Narrow parameters are those declared as VARCHAR or CHAR.
    std::vector<outcome> run_batch(const QString& batch, const std::map<QString, QVariant>& parameters = {},
                                   const QStringList& narrow_parameters = {});

    // What a procedure call changes by SET lasts only until the call returns.
    struct options {
        int isolation_level = 2;
        bool implicit_transactions = false;
    };
    options current_options() const { return options_; }
    void restore_options(const options& saved);

    int transaction_count() const { return transaction_count_; }
    void begin_transaction();
    void commit();
    void rollback();
    // The changes of transaction state since the last call.
    std::vector<transaction_event> take_transaction_events() { return std::exchange(events_, {}); }

private:
    struct batch;
    std::optional<server_error> compile(const QStringList& statements, const QStringList& narrow_parameters);
    void run_block(batch& running, bool runs);
    void run_governed(batch& running, bool runs);
    std::variant<bool, server_error> holds(const QString& condition, const batch& running);
    std::optional<outcome> run_session_command(const QString& statement);
    outcome run_in_sqlite(const QString& statement, const std::map<QString, QVariant>& parameters,
                          const QStringList& narrow_parameters);
    std::optional<server_error> permission_denied(const QString& statement) const;
    bool sqlite_command(const char* text);
    void keep_width_checks();
    void fill_server_tables(const QString& statement);
    column_type type_of(sqlite3_stmt* statement, int column, const std::vector<std::vector<QVariant>>& rows,
                        const catalogue& declared) const;
    server_error error_of(int code, const QString& message) const;
    void object_id(sqlite3_context* context, int count, sqlite3_value** values) const;
    static void check_width(sqlite3_context* context, int count, sqlite3_value** values);

    server_view server_;
    session_info& session_;
    sqlite3* database_ = nullptr;
    catalogue declared_;
    QString width_checks_for_;
    options options_;
    int transaction_count_ = 0;
    bool writing_ = false;
    std::vector<transaction_event> events_;
};

} // namespace smsbot::tds
