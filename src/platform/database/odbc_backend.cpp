#include "platform/database/odbc_backend.h"

#include "platform/database/connection_text.h"
#include "platform/runtime/waiting.h"
#include "platform/text/display_mask.h"

#include <QScopeGuard>

namespace smsbot {
namespace {

// A server that accepts and never answers holds the program this long at each attempt to connect.
constexpr int login_timeout_seconds = 5;
// SQL Server 2008 and every later one speak it. Left to choose, FreeTDS tries an old login of another
// protocol after a silent server's time-out, and that one has no time limit.
constexpr auto tds_version = "7.3";
constexpr auto connection_gone = "与数据库服务器的连接已断开：";
// The driver's states for a statement and for a login that ran out of time, and SQL Server's number for a
// lock that was not granted within LOCK_TIMEOUT.
constexpr auto statement_timed_out = "HYT00";
constexpr auto call_timed_out = "HYT01";
constexpr int lock_request_timed_out = 1222;

// The driver's own words are in English; the cause is said first.
QString why_not_logged_in(const QString& state, const QString& server)
{
    if (state == statement_timed_out)
        return QString("数据库服务器 %1 在 %2 秒内没有应答：").arg(server).arg(login_timeout_seconds);
    if (state.startsWith("08"))
        return "连接不到数据库服务器 " + server + "：";
    if (state == "28000")
        return "数据库服务器拒绝登录，请检查用户名和密码：";
    return {};
}

} // namespace

class odbc_backend_statement : public backend_statement {
public:
    // For each parameter, the width of the column that it writes.
    odbc_backend_statement(odbc_backend& backend, std::unique_ptr<odbc_statement> statement,
                           std::vector<std::optional<column_widths::width>> widths = {})
        : backend_(backend), statement_(std::move(statement)), widths_(std::move(widths))
    {
    }

    bool run(const std::vector<QVariant>& values, const row_handler& handle, qint64& rows) override
    {
        auto finish = qScopeGuard([&] { statement_->close(); });
        // Closed first: the check for a lost server is a statement of its own.
        const auto closed_and_failed = [&] {
            backend_.fail();
            finish.dismiss();
            statement_->close();
            return false;
        };
        const std::vector<QVariant> cut = cut_to_fit(values);
        // A distant server may take its time, and the window must go on answering meanwhile.
        if (!while_handling_events([&] { return statement_->execute(cut); }))
            return closed_and_failed();
        if (!handle) {
            rows = statement_->rows_affected();
            return statement_->finish() || closed_and_failed();
        }

        rows = 0;
        if (statement_->first_rows()) {
            sql_row row(statement_->columns());
            for (; statement_->fetch(row.values); ++rows)
                handle(row);
        }
        return (!statement_->failed() && statement_->finish()) || closed_and_failed();
    }

private:
    std::vector<QVariant> cut_to_fit(std::vector<QVariant> values) const
    {
        for (std::size_t position = 0; position < values.size() && position < widths_.size(); ++position) {
            QVariant& value = values[position];
            if (widths_[position] && value.typeId() == QMetaType::QString && !value.isNull())
                value = column_widths::cut(value.toString(), *widths_[position]);
        }
        return values;
    }

    odbc_backend& backend_;
    std::unique_ptr<odbc_statement> statement_;
    std::vector<std::optional<column_widths::width>> widths_;
};

odbc_backend::odbc_backend(sql_server_login login) : login_(std::move(login))
{
    link_.set_query_timeout(login_.statement_time_limit_seconds);
}

odbc_backend::~odbc_backend() = default;

bool odbc_backend::open()
{
    // Left to itself a driver would try a server of its own choosing.
    if (login_.server.isEmpty() && login_.database.isEmpty())
        return refuse("没有找到数据库连接参数");

    const std::pair<QString, QString> values[]{
        {"DRIVER", login_.driver},
        {"SERVER", login_.server},
        {"DATABASE", login_.database},
        {"UID", login_.user},
        {"PWD", login_.password},
        {"APP", db_parm_value(login_.parameters, "AppName")},
        {"WSID", db_parm_value(login_.parameters, "Host")},
        // For whatever FreeTDS still hands over in narrow characters. Other drivers ignore the keys.
        {"ClientCharset", "UTF-8"},
        {"TDS_Version", tds_version},
    };
    // Every value is closed by ";", so that no driver reads past the end of one.
    QString connection_string;
    QString password_entry;
    for (const auto& [key, value] : values) {
        const nullable_text quoted = odbc_quoted(login_.driver, value);
        if (!quoted)
            return refuse(key + " 中有 " + login_.driver + " 不能接受的字符：右花括号后紧跟分号");
        const QString entry = key + u'=' + *quoted + u';';
        connection_string += entry;
        if (key == "PWD")
            password_entry = entry;
    }

    if (!link_.open(connection_string, login_timeout_seconds,
                    to_whole_number(db_parm_value(login_.parameters, "PacketSize")))) {
        fail(why_not_logged_in(link_.failure().state, login_.server));
        // A driver may quote the connection string in its complaint. Only that entry is hidden: the password
        // itself may be a word of the complaint, such as "SQL".
        database_failure hidden = failure();
        hidden.text.replace(password_entry, "PWD=***;");
        return database_backend::fail(std::move(hidden));
    }
    return (!login_.read_uncommitted || read_uncommitted()) && limit_lock_waits() &&
           begin_transactions_by_ourselves();
}

bool odbc_backend::set_up()
{
    return learn_column_widths();
}

// Otherwise every read would wait for a till's open transaction.
bool odbc_backend::read_uncommitted()
{
    constexpr int read_uncommitted_level = 1;
    // Neither prepared nor through a cursor: SQL Server undoes a SET at the end of either.
    if (!link_.execute_directly(statement_text(sql_dialect::sql_server, "read_uncommitted")))
        return fail("不能设置隔离级别 READ UNCOMMITTED：");
    std::optional<decimal> level;
    if (!read("isolation_level", [&](const sql_row& row) { level = row.number("level"); }))
        return explain("不能读取隔离级别：");
    if (level != decimal(read_uncommitted_level))
        return refuse("隔离级别 READ UNCOMMITTED 没有生效");
    return true;
}

// SQL Server keeps a statement waiting for a lock for ever unless told otherwise, and a till may hold one on
// a row that we flag for as long as its sale stays open. Half of the limit on a whole statement, so that a
// lock held by a till fails the statement with an error that names it. Plain, since SQL Server undoes a SET
// at the end of a prepared statement.
bool odbc_backend::limit_lock_waits()
{
    const QString limit = QString("SET LOCK_TIMEOUT %1").arg(login_.statement_time_limit_seconds * 1000 / 2);
    return link_.execute_directly(limit) || fail("不能设置锁等待时间：");
}

// With auto-commit off for good, a commit or rollback begins the next transaction in the same request.
// Turning it off and on around every write would cost a request for each, and turning it on is a rollback of
// its own. The transaction that is always open holds no lock between writes: reads are uncommitted.
bool odbc_backend::begin_transactions_by_ourselves()
{
    return link_.set_auto_commit(false) || fail();
}

bool odbc_backend::learn_column_widths()
{
    return read("column_widths",
                [&](const sql_row& row) {
                    widths_.learn(row.text_or_empty("table_name"), row.text_or_empty("column_name"),
                                  row.text_or_empty("data_type"), row.number_or_zero("width").to_whole());
                }) ||
           explain("不能读取数据表的列宽：");
}

bool odbc_backend::read(const QString& name, const row_handler& handle)
{
    auto statement = prepare(statement_text(sql_dialect::sql_server, name), {}, {});
    qint64 rows = 0;
    return statement && statement->run({}, handle, rows);
}

std::unique_ptr<backend_statement> odbc_backend::prepare(const QString& text, const QStringList& parameters,
                                                         const written_columns& writes)
{
    std::unique_ptr<odbc_statement> prepared = link_.prepare(text);
    if (!prepared) {
        fail();
        return nullptr;
    }
    std::vector<std::optional<column_widths::width>> widths;
    for (const QString& parameter : parameters) {
        const auto written = writes.constFind(parameter);
        widths.push_back(written == writes.cend() ? std::nullopt
                                                  : widths_.of(written->table, written->column));
    }
    return std::make_unique<odbc_backend_statement>(*this, std::move(prepared), std::move(widths));
}

// @@IDENTITY would also take a key made by a trigger, and a prepared INSERT's SCOPE_IDENTITY() is gone once
// it returns, so the key is read in the same batch.
QStringList odbc_backend::inserting_with_key(const QString& insert) const
{
    return {insert + ";\n" + statement_text(sql_dialect::sql_server, "generated_key")};
}

bool odbc_backend::commit()
{
    return link_.end_transaction(true) || fail();
}

void odbc_backend::rollback()
{
    link_.end_transaction(false);
}

QString odbc_backend::lost_by_failure()
{
    if (!link_.is_open())
        return {};
    if (state_ == statement_timed_out || state_ == call_timed_out ||
        failure().engine_code == lock_request_timed_out) {
        // A statement cut off by its limit may leave the connection waiting on a server that has stalled.
        stalled_ = true;
        return QString("数据库服务器在 %1 秒内没有完成语句：").arg(login_.statement_time_limit_seconds) +
               failure().text;
    }
    // Drivers differ in how they say that the server is gone, so the server is asked.
    if (!link_.execute_directly(statement_text(sql_dialect::sql_server, "server_answers")))
        return connection_gone + failure().text;
    return {};
}

// Dropped, so that a stalled server rolls back what we began and releases the tills' rows, and the next
// attempt connects anew.
void odbc_backend::let_go()
{
    if (stalled_)
        link_.close();
}

bool odbc_backend::fail(const QString& cause)
{
    const odbc_failure& failure = link_.failure();
    state_ = failure.state;
    return database_backend::fail({.text = cause + failure.text, .engine_code = failure.native_code});
}

bool odbc_backend::explain(const QString& cause)
{
    database_failure explained = failure();
    explained.text.prepend(cause);
    return database_backend::fail(std::move(explained));
}

bool odbc_backend::refuse(const QString& reason)
{
    state_.clear();
    return database_backend::fail({.text = reason});
}

} // namespace smsbot
