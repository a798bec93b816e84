#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace smsbot::rig {

// The point-of-sale system's side of an SQLite file: a connection of its own that commits every statement.
// A statement that fails throws.
class till {
public:
    explicit till(const QString& path);
    ~till();
    Q_DISABLE_COPY_MOVE(till)

    // One statement with its "?" values.
    void run(const QString& statement, const QVariantList& values = {}) const;
    // Statements that each end with ";" at the end of a line.
    void run_script(const QString& script) const;
    // A statement that may select from n, whose column i counts from 1 to so many rows.
    void run_for(int rows, const QString& statement) const;
    // A script under db/, such as "sqlite/schema.sql".
    void run_file(const QString& name) const;

    // Each row as its columns joined by "|", with NULL written "NULL".
    QStringList rows(const QString& query) const;
    QString value(const QString& query) const { return rows(query).value(0); }

    void set_mess_parm(const QString& key, const QVariant& value) const;
    void set_sys_parm(const QString& name, const QVariant& value) const;
    // A 万信通 account at this address, with the signature "好味馆".
    void set_gateway(const QString& address) const;

    const QSqlDatabase& connection() const { return database_; }

private:
    QSqlDatabase database_;
};

} // namespace smsbot::rig
