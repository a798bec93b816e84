#pragma once

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace smsbot {

// What the driver said about the last call that failed: every diagnostic record, the first one's number and
// state.
struct odbc_failure {
    QString text;
    int native_code = 0;
    QString state;
};

class odbc_statement;

// A connection through the ODBC driver manager. Every text goes both ways as UTF-16, whatever character set
// the driver would pick for narrow text, and a statement is prepared once: its parameters keep their types
// from one execution to the next.
class odbc_link {
public:
    odbc_link();
    ~odbc_link();
    Q_DISABLE_COPY_MOVE(odbc_link)

    bool open(const QString& connection_string, int login_timeout_seconds, qint64 packet_size);
    // At once, whatever the server is doing. Every statement must have gone before.
    void close();
    bool set_auto_commit(bool on);
    bool end_transaction(bool commit);
    // Null when the driver refuses the text.
    std::unique_ptr<odbc_statement> prepare(const QString& text);
    // Neither prepared nor through a cursor.
    bool execute_directly(const QString& text);

    bool is_open() const { return connected_; }
    const odbc_failure& failure() const { return failure_; }

    // For the statements made from now on; 0 waits for ever.
    void set_query_timeout(int seconds) { query_timeout_seconds_ = seconds; }

private:
    friend class odbc_statement;

    bool check(short result, short handle_type, void* handle);
    // Null, with the failure, when the driver has none to give.
    void* new_statement();

    void* environment_ = nullptr;
    void* connection_ = nullptr;
    bool connected_ = false;
    int query_timeout_seconds_ = 0;
    odbc_failure failure_;
};

// A prepared statement. Values are QString (a null QVariant of that type is NULL), qint64 and QDateTime.
class odbc_statement {
public:
    odbc_statement(odbc_link& link, void* handle);
    ~odbc_statement();
    Q_DISABLE_COPY_MOVE(odbc_statement)

    // A statement may give several results, one for each statement of its batch and of the triggers that
    // it fires. Execution stops at the first.
    bool execute(const std::vector<QVariant>& values);
    // Of the first result.
    qint64 rows_affected() const { return rows_affected_; }
    const QStringList& columns() const { return columns_; }
    // Moves on to the first result that has columns; false when there is none or after an error.
    bool first_rows();
    // The next row of the result; false at its end and after an error, which failure() then holds.
    bool fetch(std::vector<QVariant>& values);
    // Reads the results that are left, since an error, such as a trigger's, may come in any of them.
    bool finish();
    // Ends the result, so that the connection may run another statement.
    void close();
    bool failed() const { return failed_; }

private:
    struct parameter;
    struct column {
        short type = 0;
    };

    bool bind(std::size_t position, const QVariant& value);
    bool describe();
    bool next_result();
    bool read(std::size_t position, QVariant& value);

    odbc_link& link_;
    void* handle_;
    std::vector<parameter> parameters_;
    std::vector<column> described_;
    QStringList columns_;
    qint64 rows_affected_ = 0;
    bool failed_ = false;
};

} // namespace smsbot
