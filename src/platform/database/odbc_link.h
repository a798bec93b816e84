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
    bool set_auto_commit(bool on);
    bool end_transaction(bool commit);
    // Null when the driver refuses the text.
    std::unique_ptr<odbc_statement> prepare(const QString& text);
    // Neither prepared nor through a cursor.
    bool execute_directly(const QString& text);

    bool is_open() const { return connected_; }
    const odbc_failure& failure() const { return failure_; }

private:
    friend class odbc_statement;

    bool check(short result, short handle_type, void* handle);

    void* environment_ = nullptr;
    void* connection_ = nullptr;
    bool connected_ = false;
    odbc_failure failure_;
};

// A prepared statement. Values are QString (a null QVariant of that type is NULL), qint64 and QDateTime.
class odbc_statement {
public:
    odbc_statement(odbc_link& link, void* handle);
    ~odbc_statement();
    Q_DISABLE_COPY_MOVE(odbc_statement)

    bool execute(const std::vector<QVariant>& values);
    qint64 rows_affected() const;
    const QStringList& columns() const { return columns_; }
    // The next row of the result; false at its end and after an error, which failure() then holds.
    bool fetch(std::vector<QVariant>& values);
    // Ends the result, so that the connection may run another statement.
    void close();
    bool failed() const { return failed_; }

private:
    struct parameter;
    struct column {
        short type = 0;
    };

    bool bind(std::size_t position, const QVariant& value);
    bool read(std::size_t position, QVariant& value);

    odbc_link& link_;
    void* handle_;
    std::vector<parameter> parameters_;
    std::vector<column> described_;
    QStringList columns_;
    bool failed_ = false;
};

} // namespace smsbot
