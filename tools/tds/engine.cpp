#include "tds/engine.h"

#include "tds/functions.h"
#include "tds/rewriter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

namespace smsbot::tds {
namespace {

// Long enough for a till's transaction to end; SQL Server would wait as long as the client lets it.
constexpr int busy_timeout_ms = 10'000;
// The width of a text that no column declares, such as an expression's.
constexpr int expression_text_length = 4000;
constexpr int max_wide_length = 4000;

// The server's own views, as the stand-in keeps them in temporary tables of each session. Their names
// compare as under the server's collation, ignoring case.
constexpr auto server_tables = R"(
CREATE TABLE tds_sysprocesses (
    spid         SMALLINT NOT NULL,
    dbid         SMALLINT NOT NULL,
    program_name NCHAR(128) NOT NULL COLLATE NOCASE,
    hostname     NCHAR(128) NOT NULL COLLATE NOCASE,
    loginame     NCHAR(128) NOT NULL COLLATE NOCASE
);
CREATE TABLE tds_sessions (
    session_id                  SMALLINT NOT NULL,
    transaction_isolation_level SMALLINT NOT NULL,
    program_name                NVARCHAR(128) NULL COLLATE NOCASE,
    host_name                   NVARCHAR(128) NULL COLLATE NOCASE,
    login_name                  NVARCHAR(128) NOT NULL COLLATE NOCASE,
    database_id                 SMALLINT NOT NULL
);
CREATE TABLE tds_types (
    TYPE_NAME          NVARCHAR(128) NOT NULL COLLATE NOCASE,
    DATA_TYPE          SMALLINT NOT NULL,
    PRECISION          INT NULL,
    LITERAL_PREFIX     VARCHAR(32) NULL,
    LITERAL_SUFFIX     VARCHAR(32) NULL,
    CREATE_PARAMS      VARCHAR(32) NULL,
    NULLABLE           SMALLINT NOT NULL,
    CASE_SENSITIVE     SMALLINT NOT NULL,
    SEARCHABLE         SMALLINT NOT NULL,
    UNSIGNED_ATTRIBUTE SMALLINT NULL,
    MONEY              SMALLINT NOT NULL,
    AUTO_INCREMENT     SMALLINT NULL,
    LOCAL_TYPE_NAME    NVARCHAR(128) NULL,
    MINIMUM_SCALE      SMALLINT NULL,
    MAXIMUM_SCALE      SMALLINT NULL,
    SQL_DATA_TYPE      SMALLINT NOT NULL,
    SQL_DATETIME_SUB   SMALLINT NULL,
    NUM_PREC_RADIX     INT NULL,
    INTERVAL_PRECISION SMALLINT NULL,
    USERTYPE           SMALLINT NULL
);
CREATE TABLE tds_columns (
    TABLE_CATALOG            NVARCHAR(128) NULL COLLATE NOCASE,
    TABLE_SCHEMA             NVARCHAR(128) NULL COLLATE NOCASE,
    TABLE_NAME               NVARCHAR(128) NOT NULL COLLATE NOCASE,
    COLUMN_NAME              NVARCHAR(128) NULL COLLATE NOCASE,
    ORDINAL_POSITION         INT NULL,
    IS_NULLABLE              VARCHAR(3) NULL,
    DATA_TYPE                NVARCHAR(128) NULL COLLATE NOCASE,
    CHARACTER_MAXIMUM_LENGTH INT NULL,
    NUMERIC_PRECISION        SMALLINT NULL,
    NUMERIC_SCALE            INT NULL
);
)";

QVariant column_value(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        // Unit for unit: QString::fromUtf8() would drop a leading U+FEFF as a byte-order mark.
        return QString(static_cast<const QChar*>(sqlite3_column_text16(statement, column)),
                       sqlite3_column_bytes16(statement, column) / 2);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    }
    return {};
}

QString text_argument(sqlite3_value* value)
{
    const auto* text = static_cast<const QChar*>(sqlite3_value_text16(value));
    return text ? QString(text, sqlite3_value_bytes16(value) / 2) : QString();
}

void result_text(sqlite3_context* context, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text(context, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

int bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    }
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    const QByteArray bytes = value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                             SQLITE_TRANSIENT);
}

const catalogue& server_catalogue()
{
    static const catalogue tables = catalogue::from_script(server_tables);
    return tables;
}

bool looks_like_time(const QVariant& value)
{
    static const QRegularExpression time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d+)?$)");
    return value.typeId() == QMetaType::QString && time.match(value.toString()).hasMatch();
}

// Marks a width check's complaint so that the server can report SQL Server's error in its place.
constexpr auto too_wide_mark = "tds:too wide:";

} // namespace

engine::engine(const QString& file, server_view server, session_info& session)
    : server_(std::move(server)), session_(session)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &database_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot open the database: ") + sqlite3_errmsg(database_));
    sqlite3_busy_timeout(database_, busy_timeout_ms);

    const auto function = [this](const char* name, int arguments, auto call) {
        sqlite3_create_function_v2(database_, name, arguments, SQLITE_UTF8, this, call, nullptr, nullptr,
                                   nullptr);
    };
    function("tds_spid", 0, [](sqlite3_context* context, int, sqlite3_value**) {
        sqlite3_result_int(context, static_cast<engine*>(sqlite3_user_data(context))->session_.spid);
    });
    function("tds_trancount", 0, [](sqlite3_context* context, int, sqlite3_value**) {
        sqlite3_result_int(context, static_cast<engine*>(sqlite3_user_data(context))->transaction_count_);
    });
    function("db_name", 0, [](sqlite3_context* context, int, sqlite3_value**) {
        result_text(context, static_cast<engine*>(sqlite3_user_data(context))->session_.database);
    });
    function("db_id", 1, [](sqlite3_context* context, int, sqlite3_value** values) {
        const auto* self = static_cast<engine*>(sqlite3_user_data(context));
        if (const std::optional<int> id = self->server_.database_id(text_argument(values[0])))
            sqlite3_result_int(context, *id);
        else
            sqlite3_result_null(context);
    });
    function("tds_fits", 3, check_width);
    function("tds_object_id", -1, [](sqlite3_context* context, int count, sqlite3_value** values) {
        static_cast<engine*>(sqlite3_user_data(context))->object_id(context, count, values);
    });
    add_server_functions(database_);
    // A text in double quotes names a column, as under QUOTED_IDENTIFIER ON, and is never a string.
    sqlite3_db_config(database_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(database_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    QString script = server_tables;
    script.replace("CREATE TABLE", "CREATE TEMP TABLE");
    // Only DATETIME is listed; a driver asks for it to learn how precise a time it may send.
    script +=
        "INSERT INTO temp.tds_types VALUES ('datetime', 11, 23, '''', '''', NULL, 1, 0, 3, NULL, 0, NULL, "
        "'datetime', 3, 3, 9, 3, NULL, NULL, 12);";
    if (sqlite3_exec(database_, script.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot set up the session: ") + sqlite3_errmsg(database_));
}

engine::~engine()
{
    if (writing_)
        sqlite_command("ROLLBACK");
    sqlite3_close_v2(database_);
}

// OBJECT_ID(name[, type]): a table's, a view's or a trigger's number in this database, or NULL.
void engine::object_id(sqlite3_context* context, int count, sqlite3_value** values) const
{
    sqlite3_result_null(context);
    if (count < 1 || count > 2 || sqlite3_value_type(values[0]) == SQLITE_NULL)
        return;
    QStringList parts = text_argument(values[0]).split(u'.');
    for (QString& part : parts)
        part = part.trimmed().remove(u'[').remove(u']');
    // database.schema.name, where the first two may be left out or empty.
    const auto part = [&](qsizetype from_end) { return parts.value(parts.size() - from_end); };
    const auto is_or_empty = [](const QString& written, const QString& expected) {
        return written.isEmpty() || written.compare(expected, Qt::CaseInsensitive) == 0;
    };
    const QString name = part(1);
    if (parts.size() > 3 || !is_or_empty(part(2), "dbo") || !is_or_empty(part(3), session_.database) ||
        name.startsWith(u"sqlite_", Qt::CaseInsensitive) || name.startsWith(u"tds_", Qt::CaseInsensitive))
        return;
    const QString wanted = count == 2 ? text_argument(values[1]).trimmed().toUpper() : QString();

    sqlite3_stmt* found = nullptr;
    sqlite3_prepare_v2(
        database_,
        "SELECT rowid, CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END FROM "
        "main.sqlite_master WHERE type IN ('table', 'view', 'trigger') AND name = ? COLLATE NOCASE",
        -1, &found, nullptr);
    bind(found, 1, name);
    if (sqlite3_step(found) == SQLITE_ROW &&
        (wanted.isEmpty() || column_value(found, 1).toString() == wanted))
        sqlite3_result_int64(context, sqlite3_column_int64(found, 0));
    sqlite3_finalize(found);
}

void engine::check_width(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* self = static_cast<engine*>(sqlite3_user_data(context));
    const QString table = text_argument(values[0]);
    const QString column = text_argument(values[1]);
    sqlite3_result_null(context);
    if (sqlite3_value_type(values[2]) == SQLITE_NULL)
        return;
    const QString value = text_argument(values[2]);
    const std::optional<column_type> type = self->declared_.find(table, column);
    if (type && type->is_text() && !type->fits(value)) {
        const QByteArray complaint = (too_wide_mark + table + u'.' + column + u':' + value).toUtf8();
        sqlite3_result_error(context, complaint.constData(), static_cast<int>(complaint.size()));
    }
}

// A batch on its way through: its statements, the one to run next, and what those before it did. An IF or a
// BEGIN that opens a statement is taken off it as it runs, leaving what it governs.
struct engine::batch {
    QStringList statements;
    qsizetype at = 0;
    const std::map<QString, QVariant>& parameters;
    const QStringList& narrow_parameters;
    std::vector<outcome> outcomes;

    bool failed() const { return !outcomes.empty() && outcomes.back().error; }
};

namespace {

server_error syntax_error_near(const QString& near)
{
    return {102, 15, QString("Incorrect syntax near '%1'.").arg(near)};
}

QString condition_query(const QString& condition)
{
    return "SELECT CASE WHEN " + condition + "\nTHEN 1 ELSE 0 END";
}

} // namespace

std::vector<outcome> engine::run_batch(const QString& text, const std::map<QString, QVariant>& parameters,
                                       const QStringList& narrow_parameters)
{
    batch running{
        .statements = statements_of(text), .parameters = parameters, .narrow_parameters = narrow_parameters};
    const auto controls_flow = [](const QString& statement) {
        return flow_control_of(statement) || ends_block(statement);
    };
    if (std::ranges::any_of(running.statements, controls_flow))
        if (std::optional<server_error> refused = compile(running.statements, narrow_parameters))
            return {outcome{.error = std::move(refused)}};
    run_block(running, true);
    return std::move(running.outcomes);
}

// SQL Server compiles a batch whole before it runs any of it, so a statement that it cannot take fails the
// batch even where an IF passes it by.
std::optional<server_error> engine::compile(const QStringList& statements,
                                            const QStringList& narrow_parameters)
{
    keep_width_checks();
    const rewriter check(declared_, narrow_parameters, server_.version());
    const auto refused = [&](const QString& statement) -> std::optional<server_error> {
        const std::variant<QString, server_error> rewritten = check.rewrite(statement);
        if (const auto* error = std::get_if<server_error>(&rewritten))
            return *error;
        return std::nullopt;
    };
    int depth = 0;
    for (QString statement : statements) {
        while (const std::optional<flow_control> control = flow_control_of(statement)) {
            if (control->condition) {
                if (control->condition->trimmed().isEmpty())
                    return syntax_error_near(statement.trimmed().section(u' ', 0, 0));
                if (std::optional<server_error> error = refused(condition_query(*control->condition)))
                    return error;
            }
            depth += control->block ? 1 : 0;
            statement = control->governed;
            if (!control->block && statement.trimmed().isEmpty())
                return syntax_error_near(statements.back().trimmed().section(u' ', -1));
        }
        if (ends_block(statement)) {
            if (--depth < 0)
                return syntax_error_near("END");
        } else if (!statement.trimmed().isEmpty()) {
            if (std::optional<server_error> error = refused(statement))
                return error;
        }
    }
    if (depth > 0)
        return syntax_error_near(statements.back().trimmed().section(u' ', -1));
    return std::nullopt;
}

// Runs the statements from the next on: to the END of the block that they are in, or to the end of the batch.
void engine::run_block(batch& running, bool runs)
{
    while (running.at < running.statements.size() && !running.failed()) {
        if (ends_block(running.statements[running.at])) {
            ++running.at;
            return;
        }
        run_governed(running, runs);
    }
}

// Runs the next statement, or the IF or the block that it starts with all that it governs.
void engine::run_governed(batch& running, bool runs)
{
    QString& statement = running.statements[running.at];
    if (const std::optional<flow_control> control = flow_control_of(statement)) {
        bool governed_runs = runs;
        if (runs && control->condition) {
            const std::variant<bool, server_error> met = holds(*control->condition, running);
            if (const auto* error = std::get_if<server_error>(&met)) {
                running.outcomes.push_back({.error = *error});
                return;
            }
            governed_runs = std::get<bool>(met);
        }
        statement = control->governed;
        if (statement.trimmed().isEmpty())
            ++running.at;
        return control->block ? run_block(running, governed_runs) : run_governed(running, governed_runs);
    }
    ++running.at;
    if (!runs)
        return;
    std::optional<outcome> done = run_session_command(statement);
    running.outcomes.push_back(
        done ? *done : run_in_sqlite(statement, running.parameters, running.narrow_parameters));
}

std::variant<bool, server_error> engine::holds(const QString& condition, const batch& running)
{
    const outcome answer =
        run_in_sqlite(condition_query(condition), running.parameters, running.narrow_parameters);
    if (answer.error)
        return *answer.error;
    return answer.rows && !answer.rows->rows.empty() && answer.rows->rows[0][0].toInt() == 1;
}

void engine::restore_options(const options& saved)
{
    options_ = saved;
    session_.isolation_level = saved.isolation_level;
}

bool engine::sqlite_command(const char* text)
{
    return sqlite3_exec(database_, text, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void engine::begin_transaction()
{
    if (transaction_count_++ == 0)
        events_.push_back(transaction_event::began);
}

void engine::commit()
{
    if (transaction_count_ == 0 || --transaction_count_ > 0)
        return;
    if (std::exchange(writing_, false))
        sqlite_command("COMMIT");
    events_.push_back(transaction_event::committed);
}

void engine::rollback()
{
    if (transaction_count_ == 0)
        return;
    transaction_count_ = 0;
    if (std::exchange(writing_, false))
        sqlite_command("ROLLBACK");
    events_.push_back(transaction_event::rolled_back);
}

std::optional<outcome> engine::run_session_command(const QString& statement)
{
    constexpr auto ignore_case = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression isolation(
        R"(^SET TRANSACTION ISOLATION LEVEL (READ UNCOMMITTED|READ COMMITTED|REPEATABLE READ|SERIALIZABLE|SNAPSHOT)$)",
        ignore_case);
    static const QRegularExpression implicit(R"(^SET IMPLICIT_TRANSACTIONS (ON|OFF)$)", ignore_case);
    // One option and its value, such as SET TEXTSIZE 2147483647 or SET ANSI_NULLS ON.
    static const QRegularExpression other_option(R"(^SET \w+( -?\w+)?$)", ignore_case);
    static const QRegularExpression begin(R"(^BEGIN TRAN(SACTION)?( \w+)?$)", ignore_case);
    static const QRegularExpression end(
        R"(^(IF @@TRANCOUNT ?> ?0 )?(COMMIT|ROLLBACK)( TRAN(SACTION)?| WORK)?( \w+)?$)", ignore_case);
    static const QRegularExpression use(R"(^USE \[?(\w+)\]?$)", ignore_case);
    static const QStringList levels{"READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ", "SERIALIZABLE",
                                    "SNAPSHOT"};

    const QString code = code_only(statement);
    if (const auto match = isolation.match(code); match.hasMatch()) {
        options_.isolation_level = static_cast<int>(levels.indexOf(match.captured(1).toUpper())) + 1;
        session_.isolation_level = options_.isolation_level;
        return outcome{};
    }
    if (const auto match = implicit.match(code); match.hasMatch()) {
        options_.implicit_transactions = match.captured(1).compare("ON", Qt::CaseInsensitive) == 0;
        return outcome{};
    }
    if (other_option.match(code).hasMatch())
        return outcome{};
    if (begin.match(code).hasMatch()) {
        begin_transaction();
        return outcome{};
    }
    if (const auto match = end.match(code); match.hasMatch()) {
        const bool committing = match.captured(2).compare("COMMIT", Qt::CaseInsensitive) == 0;
        if (transaction_count_ == 0) {
            if (!match.captured(1).isEmpty())
                return outcome{};
            return outcome{
                .error = committing ? server_error{3902, 16,
                                                   "The COMMIT TRANSACTION request has no corresponding "
                                                   "BEGIN TRANSACTION."}
                                    : server_error{3903, 16,
                                                   "The ROLLBACK TRANSACTION request has no corresponding "
                                                   "BEGIN TRANSACTION."}};
        }
        committing ? commit() : rollback();
        return outcome{};
    }
    if (const auto match = use.match(code); match.hasMatch()) {
        session_.database = match.captured(1);
        return outcome{};
    }
    return std::nullopt;
}

void engine::keep_width_checks()
{
    declared_ = server_.declared_types();
    // A table made or dropped since, by any session, changes the file's schema version.
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(database_, "PRAGMA main.schema_version", -1, &version, nullptr);
    QString signature =
        sqlite3_step(version) == SQLITE_ROW ? column_value(version, 0).toString() + u'\n' : QString();
    sqlite3_finalize(version);
    for (const catalogue::table& table : declared_.tables())
        for (const catalogue::column& column : table.columns)
            signature += table.name + u'.' + column.name + u' ' + column.type.declaration() + u'\n';
    if (signature == width_checks_for_)
        return;
    width_checks_for_ = signature;

    QStringList script{"DELETE FROM temp.tds_columns;"};
    sqlite3_stmt* triggers = nullptr;
    sqlite3_prepare_v2(database_, "SELECT name FROM temp.sqlite_master WHERE type = 'trigger'", -1, &triggers,
                       nullptr);
    while (sqlite3_step(triggers) == SQLITE_ROW)
        script << QString("DROP TRIGGER temp.\"%1\";").arg(column_value(triggers, 0).toString());
    sqlite3_finalize(triggers);

    const auto quoted = [](const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; };
    for (const catalogue::table& table : declared_.tables()) {
        sqlite3_stmt* exists = nullptr;
        sqlite3_prepare_v2(database_, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?",
                           -1, &exists, nullptr);
        bind(exists, 1, table.name);
        const bool in_file = sqlite3_step(exists) == SQLITE_ROW;
        sqlite3_finalize(exists);
        if (!in_file)
            continue;

        QStringList checks;
        int position = 0;
        for (const catalogue::column& column : table.columns) {
            const column_type& type = column.type;
            checks << QString("tds_fits(%1, %2, NEW.\"%3\")")
                          .arg(quoted(table.name), quoted(column.name), column.name);
            const QString data_type = type.declaration().section(u'(', 0, 0).toLower();
            const QString length = type.is_text() ? QString::number(type.length) : "NULL";
            const bool numeric = !type.is_text() && type.kind != column_type::datetime;
            const int precision = type.kind == column_type::decimal    ? type.precision
                                  : type.kind == column_type::bigint   ? 19
                                  : type.kind == column_type::integer  ? 10
                                  : type.kind == column_type::smallint ? 5
                                                                       : 53;
            script << QString(
                          "INSERT INTO temp.tds_columns VALUES (%1, 'dbo', %2, %3, %4, %5, %6, %7, %8, %9);")
                          .arg(quoted(session_.database), quoted(table.name), quoted(column.name))
                          .arg(++position)
                          .arg(type.nullable ? "'YES'" : "'NO'", quoted(data_type), length,
                               numeric ? QString::number(precision) : "NULL",
                               numeric ? QString::number(type.scale) : "NULL");
        }
        for (const char* operation : {"INSERT", "UPDATE"})
            script << QString("CREATE TEMP TRIGGER \"tds_width_%1_%2\" BEFORE %2 ON main.\"%1\" BEGIN SELECT "
                              "%3; END;")
                          .arg(table.name, operation, checks.join(", "));
    }
    sqlite3_exec(database_, script.join(u'\n').toUtf8().constData(), nullptr, nullptr, nullptr);
}

void engine::fill_server_tables(const QString& statement)
{
    if (!statement.contains("tds_sysprocesses") && !statement.contains("tds_sessions"))
        return;
    sqlite_command("DELETE FROM temp.tds_sysprocesses; DELETE FROM temp.tds_sessions;");
    sqlite3_stmt* process = nullptr;
    sqlite3_stmt* session = nullptr;
    sqlite3_prepare_v2(database_, "INSERT INTO temp.tds_sysprocesses VALUES (?, ?, ?, ?, ?)", -1, &process,
                       nullptr);
    sqlite3_prepare_v2(database_, "INSERT INTO temp.tds_sessions VALUES (?, ?, ?, ?, ?, ?)", -1, &session,
                       nullptr);
    for (const session_info& listed : server_.sessions()) {
        // This session's own entry may lag behind the statement before this one.
        const session_info& each = listed.spid == session_.spid ? session_ : listed;
        const QVariant database_id = server_.database_id(each.database).value_or(0);
        for (int i = 0; const QVariant& value : {QVariant(each.spid), database_id, QVariant(each.program),
                                                 QVariant(each.host), QVariant(each.login)})
            bind(process, ++i, value);
        sqlite3_step(process);
        sqlite3_reset(process);
        for (int i = 0; const QVariant& value :
                        {QVariant(each.spid), QVariant(each.isolation_level), QVariant(each.program),
                         QVariant(each.host), QVariant(each.login), database_id})
            bind(session, ++i, value);
        sqlite3_step(session);
        sqlite3_reset(session);
    }
    sqlite3_finalize(process);
    sqlite3_finalize(session);
}

column_type engine::type_of(sqlite3_stmt* statement, int column,
                            const std::vector<std::vector<QVariant>>& rows, const catalogue& declared) const
{
    const char* table = sqlite3_column_table_name(statement, column);
    const char* origin = sqlite3_column_origin_name(statement, column);
    if (table && origin) {
        if (auto type = declared.find(table, origin))
            return *type;
        if (auto type = server_catalogue().find(table, origin))
            return *type;
    }

    bool any = false;
    bool whole = true;
    bool times = true;
    bool numbers = true;
    qint64 widest = 1;
    qint64 largest = 0;
    for (const auto& row : rows) {
        const QVariant& value = row[column];
        if (value.isNull())
            continue;
        any = true;
        const int type = value.typeId();
        numbers = numbers && (type == QMetaType::LongLong || type == QMetaType::Double);
        whole = whole && type == QMetaType::LongLong;
        times = times && looks_like_time(value);
        if (type == QMetaType::LongLong)
            largest = std::max(largest, std::abs(value.toLongLong()));
        widest = std::max<qint64>(widest, value.toString().size());
    }
    if (!any || (numbers && whole))
        return {.kind = largest > std::numeric_limits<qint32>::max() ? column_type::bigint
                                                                     : column_type::integer};
    if (numbers)
        return {.kind = column_type::decimal, .precision = 38, .scale = 6};
    if (times)
        return {.kind = column_type::datetime};
    return {.kind = column_type::nvarchar,
            .length = widest > max_wide_length ? column_type::max : expression_text_length};
}

server_error engine::error_of(int code, const QString& message) const
{
    static const QRegularExpression wide(QString("%1(\\w+)\\.(\\w+):").arg(too_wide_mark));
    static const QRegularExpression unique(R"(UNIQUE constraint failed: (\w+)\.)");
    static const QRegularExpression not_null(R"(NOT NULL constraint failed: (\w+)\.(\w+))");
    static const QRegularExpression no_table(R"(no such table: ([\w.]+))");
    static const QRegularExpression no_column(R"(no such column: ([\w.]+))");
    static const QRegularExpression syntax(R"x(near "([^"]*)": syntax error)x");
    if (wide.match(message).hasMatch())
        return {8152, 16, "String or binary data would be truncated."};
    if (std::optional<server_error> raised = raised_error(message))
        return *raised;
    if (const auto match = unique.match(message); match.hasMatch())
        return {2627, 14,
                QString("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object "
                        "'dbo.%1'.")
                    .arg(match.captured(1))};
    if (const auto match = not_null.match(message); match.hasMatch())
        return {
            515, 16,
            QString("Cannot insert the value NULL into column '%2', table '%3.dbo.%1'; column does not allow "
                    "nulls. INSERT fails.")
                .arg(match.captured(1), match.captured(2), session_.database)};
    if (const auto match = no_table.match(message); match.hasMatch())
        return {208, 16, QString("Invalid object name '%1'.").arg(match.captured(1))};
    if (const auto match = no_column.match(message); match.hasMatch())
        return {207, 16, QString("Invalid column name '%1'.").arg(match.captured(1))};
    if (const auto match = syntax.match(message); match.hasMatch())
        return {102, 15, QString("Incorrect syntax near '%1'.").arg(match.captured(1))};
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return {1222, 16, "Lock request time out period exceeded."};
    return {50000, 16, message};
}

std::optional<server_error> engine::permission_denied(const QString& statement) const
{
    const QString code = code_only(statement);
    for (const QString& table : server_.denied_tables()) {
        const QRegularExpression named("\\b" + QRegularExpression::escape(table) + "\\b",
                                       QRegularExpression::CaseInsensitiveOption);
        if (named.match(code).hasMatch())
            return server_error{229, 14,
                                QString("The %1 permission was denied on the object '%2', database '%3', "
                                        "schema 'dbo'.")
                                    .arg(code.section(u' ', 0, 0).toUpper(), table, session_.database)};
    }
    return std::nullopt;
}

outcome engine::run_in_sqlite(const QString& statement, const std::map<QString, QVariant>& parameters,
                              const QStringList& narrow_parameters)
{
    if (std::optional<server_error> denied = permission_denied(statement))
        return {.error = std::move(denied)};
    keep_width_checks();
    const std::variant<QString, server_error> rewritten =
        rewriter(declared_, narrow_parameters, server_.version()).rewrite(statement);
    if (const auto* refused = std::get_if<server_error>(&rewritten))
        return {.error = *refused};
    const QString& text = std::get<QString>(rewritten);
    fill_server_tables(text);

    sqlite3_stmt* prepared = nullptr;
    const QByteArray bytes = text.toUtf8();
    const char* rest = nullptr;
    if (const int code = sqlite3_prepare_v2(database_, bytes.constData(), static_cast<int>(bytes.size()),
                                            &prepared, &rest);
        code != SQLITE_OK)
        return {.error = error_of(code, QString::fromUtf8(sqlite3_errmsg(database_)))};
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(prepared); });
    if (!prepared)
        return {};
    // T-SQL needs no semicolon between statements; SQLite would quietly leave out all but the first.
    if (const QString left = QString::fromUtf8(rest).trimmed(); !left.isEmpty())
        return {.error = server_error{102, 15,
                                      QString("Incorrect syntax near '%1'.").arg(left.section(u' ', 0, 0))}};

    for (int index = 1; index <= sqlite3_bind_parameter_count(prepared); ++index) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(prepared, index));
        const auto found = std::ranges::find_if(
            parameters, [&](const auto& each) { return each.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (found == parameters.end())
            return {.error =
                        server_error{137, 15, QString("Must declare the scalar variable \"%1\".").arg(name)}};
        bind(prepared, index, found->second);
    }

    if (!sqlite3_stmt_readonly(prepared)) {
        if (transaction_count_ == 0 && options_.implicit_transactions)
            begin_transaction();
        if (transaction_count_ > 0 && !writing_) {
            if (!sqlite_command("BEGIN IMMEDIATE"))
                return {.error = error_of(sqlite3_errcode(database_),
                                          QString::fromUtf8(sqlite3_errmsg(database_)))};
            writing_ = true;
        }
    }

    std::vector<std::vector<QVariant>> rows;
    const int columns = sqlite3_column_count(prepared);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
        std::vector<QVariant>& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            row.push_back(column_value(prepared, column));
    }
    if (code != SQLITE_DONE)
        return {.error = error_of(code, QString::fromUtf8(sqlite3_errmsg(database_)))};
    if (columns == 0)
        return {.count = sqlite3_changes64(database_)};

    result_set result;
    for (int column = 0; column < columns; ++column) {
        result.names.push_back(QString::fromUtf8(sqlite3_column_name(prepared, column)));
        result.types.push_back(type_of(prepared, column, rows, declared_));
    }
    result.rows = std::move(rows);
    const auto count = static_cast<qint64>(result.rows.size());
    return {.rows = std::move(result), .count = count};
}

} // namespace smsbot::tds
