#pragma once

#include "platform/database/sql_row.h"
#include "platform/database/statements.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace smsbot {

// What the engine said about the operation that failed.
struct database_failure {
    QString text;
    // The engine's own number of the error.
    int engine_code = 0;
    // Another connection held a lock for longer than the statement would wait.
    bool busy = false;
};

using row_handler = std::function<void(const sql_row&)>;

// A statement of one engine, prepared once.
class backend_statement {
public:
    virtual ~backend_statement() = default;

    // With a value for each of the statement's parameters, in their order. `rows` is the count of the rows
    // handed to `handle` or, without one, of the rows that the statement changed. False with the backend's
    // failure().
    virtual bool run(const std::vector<QVariant>& values, const row_handler& handle, qint64& rows) = 0;
};

// One connection to one engine: what the transaction object needs of SQLite and of SQL Server alike.
class database_backend {
public:
    virtual ~database_backend() = default;

    // Up to the point where the database's tables may be read; set_up() follows once they are found.
    virtual bool open() = 0;
    virtual bool set_up() = 0;

    // `text` has a "?" for each of `parameters`; `writes` names the columns that they are stored in. Null
    // when the engine refuses the text.
    virtual std::unique_ptr<backend_statement> prepare(const QString& text, const QStringList& parameters,
                                                       const written_columns& writes) = 0;
    // An INSERT and what reads its key, as a column "generated_key", one after the other.
    virtual QStringList inserting_with_key(const QString& insert) const = 0;

    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;

    // Why the connection can no longer be used although nothing has failed; empty while it can.
    virtual QString gone() = 0;
    // Why the last failure leaves the connection unusable; empty when it does not.
    virtual QString lost_by_failure() = 0;
    // After a failure has lost the connection and every statement is gone.
    virtual void let_go() = 0;

    const database_failure& failure() const { return failure_; }

protected:
    bool fail(database_failure failure)
    {
        failure_ = std::move(failure);
        return false;
    }

private:
    database_failure failure_;
};

} // namespace smsbot
