#include "platform/database/odbc_link.h"

#include "platform/database/odbc_api.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace smsbot {
namespace {

// SQL Server's widest NVARCHAR short of MAX. One declared size for every text keeps the statement's
// parameters alike from one execution to the next, so the driver need not prepare it again.
constexpr SQLULEN widest_text = 4000;
constexpr SQLULEN date_time_size = 23;
constexpr SQLSMALLINT date_time_digits = 3;
constexpr int nanoseconds_per_millisecond = 1'000'000;
// Characters read at a time from a long text.
constexpr SQLLEN text_chunk = 2048;
constexpr SQLSMALLINT longest_name = 256;
constexpr SQLSMALLINT longest_message = 1024;

SQLWCHAR* wide(const QString& text)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return reinterpret_cast<SQLWCHAR*>(
        const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16())));
}

// Unit for unit: a text from the server may begin with U+FEFF or U+FFFE, which is no byte-order mark here.
QString from_wide(const SQLWCHAR* text, qsizetype length)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(QChar));
    return QString(reinterpret_cast<const QChar*>(text), length);
}

bool is_whole_number_type(SQLSMALLINT type)
{
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT ||
           type == SQL_BIT;
}

bool is_time_type(SQLSMALLINT type)
{
    return type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_DATE;
}

} // namespace

// A parameter's value, where the driver reads it at each execution. Bound again only when its type changes:
// the driver takes a new binding for a new statement and prepares it again.
struct odbc_statement::parameter {
    SQLSMALLINT c_type = 0;
    SQLSMALLINT sql_type = 0;
    SQLULEN size = 0;
    void* bound_at = nullptr;

    std::vector<SQLWCHAR> text;
    qint64 number = 0;
    SQL_TIMESTAMP_STRUCT time{};
    SQLLEN indicator = 0;
};

odbc_link::odbc_link()
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_))) {
        environment_ = nullptr;
        failure_.text = "不能初始化 ODBC 驱动程序管理器";
        return;
    }
    if (!check(
            SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
            SQL_HANDLE_ENV, environment_) ||
        !check(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_), SQL_HANDLE_ENV, environment_))
        connection_ = nullptr;
}

odbc_link::~odbc_link()
{
    close();
    if (connection_)
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    if (environment_)
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

bool odbc_link::check(SQLRETURN result, SQLSMALLINT handle_type, SQLHANDLE handle)
{
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA)
        return true;
    failure_ = {};
    SQLWCHAR state[6];
    SQLINTEGER native_code = 0;
    SQLWCHAR message[longest_message];
    SQLSMALLINT length = 0;
    QStringList messages;
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(SQLGetDiagRecW(
             handle_type, handle, record, state, &native_code, message, longest_message, &length));
         ++record) {
        messages << from_wide(message, std::min<qsizetype>(length, longest_message - 1));
        if (record == 1) {
            failure_.native_code = native_code;
            failure_.state = from_wide(state, 5);
        }
    }
    failure_.text = messages.isEmpty() ? QString("ODBC 调用失败（%1）").arg(result) : messages.join(u' ');
    return false;
}

bool odbc_link::open(const QString& connection_string, int login_timeout_seconds, qint64 packet_size)
{
    // The failure says why.
    if (!connection_)
        return false;
    SQLSetConnectAttrW(connection_, SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(login_timeout_seconds)), 0);
    if (packet_size > 0)
        SQLSetConnectAttrW(connection_, SQL_ATTR_PACKET_SIZE,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(packet_size)), 0);
    SQLSMALLINT completed = 0;
    connected_ = check(SQLDriverConnectW(connection_, nullptr, wide(connection_string),
                                         static_cast<SQLSMALLINT>(connection_string.size()), nullptr, 0,
                                         &completed, SQL_DRIVER_NOPROMPT),
                       SQL_HANDLE_DBC, connection_);
    return connected_;
}

void odbc_link::close()
{
    if (std::exchange(connected_, false))
        SQLDisconnect(connection_);
}

bool odbc_link::set_auto_commit(bool on)
{
    const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    return check(SQLSetConnectAttrW(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0),
                 SQL_HANDLE_DBC, connection_);
}

bool odbc_link::end_transaction(bool commit)
{
    return check(SQLEndTran(SQL_HANDLE_DBC, connection_, commit ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC,
                 connection_);
}

SQLHANDLE odbc_link::new_statement()
{
    SQLHANDLE handle = nullptr;
    if (!check(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &handle), SQL_HANDLE_DBC, connection_))
        return nullptr;
    if (!check(SQLSetStmtAttrW(handle, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(query_timeout_seconds_)), 0),
               SQL_HANDLE_STMT, handle)) {
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
        return nullptr;
    }
    return handle;
}

std::unique_ptr<odbc_statement> odbc_link::prepare(const QString& text)
{
    SQLHANDLE handle = new_statement();
    if (!handle)
        return nullptr;
    auto statement = std::make_unique<odbc_statement>(*this, handle);
    if (!check(SQLPrepareW(handle, wide(text), static_cast<SQLINTEGER>(text.size())), SQL_HANDLE_STMT,
               handle))
        return nullptr;
    return statement;
}

bool odbc_link::execute_directly(const QString& text)
{
    SQLHANDLE handle = new_statement();
    if (!handle)
        return false;
    bool done = check(SQLExecDirectW(handle, wide(text), static_cast<SQLINTEGER>(text.size())),
                      SQL_HANDLE_STMT, handle);
    // An error of a later statement of the batch comes after the results of the earlier ones.
    while (done) {
        const SQLRETURN more = SQLMoreResults(handle);
        if (more == SQL_NO_DATA)
            break;
        done = check(more, SQL_HANDLE_STMT, handle);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, handle);
    return done;
}

odbc_statement::odbc_statement(odbc_link& link, void* handle) : link_(link), handle_(handle) {}

odbc_statement::~odbc_statement()
{
    SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

bool odbc_statement::bind(std::size_t position, const QVariant& value)
{
    parameter& slot = parameters_[position];
    SQLSMALLINT c_type = SQL_C_WCHAR;
    SQLSMALLINT sql_type = SQL_WVARCHAR;
    SQLULEN size = widest_text;
    SQLSMALLINT digits = 0;
    void* data = nullptr;
    SQLLEN buffer_length = 0;
    slot.indicator = 0;

    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        c_type = SQL_C_SBIGINT;
        sql_type = SQL_BIGINT;
        size = 0;
        slot.number = value.toLongLong();
        data = &slot.number;
    } else if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime time = value.toDateTime();
        c_type = SQL_C_TYPE_TIMESTAMP;
        sql_type = SQL_TYPE_TIMESTAMP;
        size = date_time_size;
        digits = date_time_digits;
        slot.time = {.year = static_cast<SQLSMALLINT>(time.date().year()),
                     .month = static_cast<SQLUSMALLINT>(time.date().month()),
                     .day = static_cast<SQLUSMALLINT>(time.date().day()),
                     .hour = static_cast<SQLUSMALLINT>(time.time().hour()),
                     .minute = static_cast<SQLUSMALLINT>(time.time().minute()),
                     .second = static_cast<SQLUSMALLINT>(time.time().second()),
                     .fraction = static_cast<SQLUINTEGER>(time.time().msec() * nanoseconds_per_millisecond)};
        data = &slot.time;
    } else {
        const QString text = value.isNull() ? QString() : value.toString();
        if (static_cast<SQLULEN>(text.size()) > widest_text) {
            sql_type = SQL_WLONGVARCHAR;
            size = static_cast<SQLULEN>(text.size());
        }
        // Never shrinks, so that the binding stays where it is.
        if (slot.text.size() < std::max<std::size_t>(size, 1))
            slot.text.resize(std::max<std::size_t>(size, 1));
        std::copy_n(text.utf16(), text.size(), slot.text.begin());
        slot.indicator = value.isNull() ? SQL_NULL_DATA : static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
        data = slot.text.data();
        buffer_length = static_cast<SQLLEN>(slot.text.size() * sizeof(SQLWCHAR));
    }

    if (slot.c_type == c_type && slot.sql_type == sql_type && slot.size == size && slot.bound_at == data)
        return true;
    slot.c_type = c_type;
    slot.sql_type = sql_type;
    slot.size = size;
    slot.bound_at = data;
    return link_.check(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(position + 1), SQL_PARAM_INPUT,
                                        c_type, sql_type, size, digits, data, buffer_length, &slot.indicator),
                       SQL_HANDLE_STMT, handle_);
}

bool odbc_statement::execute(const std::vector<QVariant>& values)
{
    failed_ = false;
    // A statement has the same parameters every time, so the bindings stay valid.
    if (parameters_.size() != values.size()) {
        SQLFreeStmt(handle_, SQL_RESET_PARAMS);
        parameters_.clear();
        parameters_.resize(values.size());
    }
    for (std::size_t position = 0; position < values.size(); ++position) {
        if (!bind(position, values[position]))
            return false;
    }
    if (!link_.check(SQLExecute(handle_), SQL_HANDLE_STMT, handle_))
        return false;
    SQLLEN rows = 0;
    rows_affected_ = SQL_SUCCEEDED(SQLRowCount(handle_, &rows)) ? rows : 0;
    return describe();
}

bool odbc_statement::describe()
{
    SQLSMALLINT count = 0;
    SQLNumResultCols(handle_, &count);
    described_.assign(static_cast<std::size_t>(count), {});
    columns_.clear();
    for (SQLSMALLINT i = 0; i < count; ++i) {
        SQLWCHAR name[longest_name];
        SQLSMALLINT name_length = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!link_.check(SQLDescribeColW(handle_, static_cast<SQLUSMALLINT>(i + 1), name, longest_name,
                                         &name_length, &type, &size, &digits, &nullable),
                         SQL_HANDLE_STMT, handle_))
            return false;
        columns_ << from_wide(name, std::min<qsizetype>(name_length, longest_name - 1));
        described_[static_cast<std::size_t>(i)].type = type;
    }
    return true;
}

bool odbc_statement::next_result()
{
    const SQLRETURN result = SQLMoreResults(handle_);
    if (result == SQL_NO_DATA)
        return false;
    if (!link_.check(result, SQL_HANDLE_STMT, handle_) || !describe()) {
        failed_ = true;
        return false;
    }
    return true;
}

bool odbc_statement::first_rows()
{
    while (columns_.isEmpty()) {
        if (!next_result())
            return false;
    }
    return true;
}

bool odbc_statement::finish()
{
    while (next_result()) {
    }
    return !failed_;
}

bool odbc_statement::fetch(std::vector<QVariant>& values)
{
    const SQLRETURN result = SQLFetch(handle_);
    if (result == SQL_NO_DATA)
        return false;
    if (!link_.check(result, SQL_HANDLE_STMT, handle_)) {
        failed_ = true;
        return false;
    }
    values.assign(described_.size(), {});
    for (std::size_t position = 0; position < described_.size(); ++position) {
        if (!read(position, values[position])) {
            failed_ = true;
            return false;
        }
    }
    return true;
}

bool odbc_statement::read(std::size_t position, QVariant& value)
{
    const auto number = static_cast<SQLUSMALLINT>(position + 1);
    const SQLSMALLINT type = described_[position].type;
    SQLLEN indicator = 0;
    if (is_whole_number_type(type)) {
        qint64 whole = 0;
        if (!link_.check(SQLGetData(handle_, number, SQL_C_SBIGINT, &whole, 0, &indicator), SQL_HANDLE_STMT,
                         handle_))
            return false;
        value = indicator == SQL_NULL_DATA ? QVariant() : QVariant(whole);
        return true;
    }
    if (is_time_type(type)) {
        SQL_TIMESTAMP_STRUCT time{};
        if (!link_.check(SQLGetData(handle_, number, SQL_C_TYPE_TIMESTAMP, &time, 0, &indicator),
                         SQL_HANDLE_STMT, handle_))
            return false;
        value =
            indicator == SQL_NULL_DATA
                ? QVariant()
                : QVariant(QDateTime(QDate(time.year, time.month, time.day),
                                     QTime(time.hour, time.minute, time.second,
                                           static_cast<int>(time.fraction / nanoseconds_per_millisecond))));
        return true;
    }

    // Everything else as text, decimals included, so that no digit is lost. A long one comes in pieces.
    QString text;
    SQLWCHAR chunk[text_chunk];
    for (;;) {
        const SQLRETURN result = SQLGetData(handle_, number, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
        if (result == SQL_NO_DATA)
            break;
        if (!link_.check(result, SQL_HANDLE_STMT, handle_))
            return false;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        // One place is the terminating zero, which also ends a piece of unknown length.
        const qsizetype room = text_chunk - 1;
        const qsizetype received = indicator == SQL_NO_TOTAL
                                       ? std::find(chunk, chunk + room, SQLWCHAR{0}) - chunk
                                       : std::min<qsizetype>(indicator / sizeof(SQLWCHAR), room);
        text += from_wide(chunk, received);
        if (result == SQL_SUCCESS)
            break;
    }
    value = text;
    return true;
}

void odbc_statement::close()
{
    SQLFreeStmt(handle_, SQL_CLOSE);
}

} // namespace smsbot
