#pragma once

#include "platform/database/column_widths.h"
#include "platform/database/database_backend.h"
#include "platform/database/odbc_link.h"

namespace smsbot {

class odbc_backend_statement;

// How to reach SQL Server.
struct sql_server_login {
    QString driver;
    QString server;
    QString database;
    QString user;
    QString password;
    // Understood: AppName, Host and PacketSize.
    QString parameters;
    bool read_uncommitted = false;
    // How long a statement may take, waits for a lock included.
    int statement_time_limit_seconds = 0;
};

// SQL Server through ODBC of our own, since QtSql reads and writes narrow text with FreeTDS: values cut or
// lost, and every text parameter of another length a statement prepared anew.
class odbc_backend : public database_backend {
public:
    explicit odbc_backend(sql_server_login login);
    ~odbc_backend() override;
    Q_DISABLE_COPY_MOVE(odbc_backend)

    bool open() override;
    bool set_up() override;
    std::unique_ptr<backend_statement> prepare(const QString& text, const QStringList& parameters,
                                               const written_columns& writes) override;
    QStringList inserting_with_key(const QString& insert) const override;
    // Its transaction is always open: it began with the last commit or rollback.
    bool begin() override { return true; }
    bool commit() override;
    void rollback() override;
    QString gone() override { return {}; }
    QString lost_by_failure() override;
    void let_go() override;

private:
    friend class odbc_backend_statement;

    bool read_uncommitted();
    bool limit_lock_waits();
    bool begin_transactions_by_ourselves();
    bool learn_column_widths();
    bool read(const QString& name, const row_handler& handle);
    // The driver's failure, after its cause where one is given.
    bool fail(const QString& cause = {});
    // The failure that the backend holds, after its cause.
    bool explain(const QString& cause);
    // For a reason of our own.
    bool refuse(const QString& reason);

    const sql_server_login login_;
    odbc_link link_;
    column_widths widths_;
    // The driver's state of the last failure.
    QString state_;
    // A statement ran out of time, and the connection is given up.
    bool stalled_ = false;
};

} // namespace smsbot
