#pragma once

#include "platform/database/database_backend.h"
#include "platform/os/file_access.h"

#include <QSqlDatabase>

#include <chrono>
#include <optional>

namespace smsbot {

class sqlite_statement;

// An SQLite file through QtSql.
class sqlite_backend : public database_backend {
public:
    // `busy_timeout`: how long a statement waits for another connection's write lock.
    sqlite_backend(const QString& path, std::chrono::milliseconds busy_timeout);
    ~sqlite_backend() override;
    Q_DISABLE_COPY_MOVE(sqlite_backend)

    bool open() override;
    bool set_up() override;
    std::unique_ptr<backend_statement> prepare(const QString& text, const QStringList& parameters,
                                               const written_columns& writes) override;
    QStringList inserting_with_key(const QString& insert) const override;
    bool begin() override;
    bool commit() override;
    void rollback() override;
    QString gone() override;
    QString lost_by_failure() override { return {}; }
    void let_go() override {}

private:
    friend class sqlite_statement;

    bool run_directly(const QString& name);
    bool run_control(std::unique_ptr<sqlite_statement>& statement, const QString& name);
    bool fail(const QSqlError& error);
    void remove_own_companions() const;

    // QtSql's name for the connection.
    const QString name_;
    QSqlDatabase database_;
    // The file that is open, the path at which it was, and the files beside it that belong to it.
    QString path_;
    std::optional<file_identity> file_;
    std::vector<std::pair<QString, std::optional<file_identity>>> companions_;
    // Another file, or none, is at the path now.
    bool moved_ = false;
    const std::chrono::milliseconds busy_timeout_;
    std::chrono::milliseconds wait_;
    std::unique_ptr<sqlite_statement> begin_;
    std::unique_ptr<sqlite_statement> commit_;
};

} // namespace smsbot
