#include "rig/till.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <stdexcept>

namespace smsbot::rig {
namespace {

QSqlQuery executed(const QSqlDatabase& database, const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const bool prepared = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!prepared || !query.exec())
        throw std::runtime_error((query.lastError().text() + " in: " + statement).toStdString());
    return query;
}

} // namespace

till::till(const QString& path)
    : database_(QSqlDatabase::addDatabase("QSQLITE", QUuid::createUuid().toString()))
{
    database_.setDatabaseName(path);
    if (!database_.open())
        throw std::runtime_error(database_.lastError().text().toStdString());
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = OFF");
}

till::~till()
{
    const QString name = database_.connectionName();
    database_ = {};
    QSqlDatabase::removeDatabase(name);
}

void till::run(const QString& statement, const QVariantList& values) const
{
    executed(database_, statement, values);
}

void till::run_script(const QString& script) const
{
    for (const QString& statement : script.split(";\n")) {
        if (!statement.trimmed().isEmpty())
            run(statement.trimmed());
    }
}

void till::run_for(int rows, const QString& statement) const
{
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) " + statement, {rows});
}

void till::run_file(const QString& name) const
{
    QFile file(SMSBOT_DB_FOLDER "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    run_script(QString::fromUtf8(file.readAll()));
}

QStringList till::rows(const QString& query) const
{
    QStringList result;
    for (QSqlQuery cursor = executed(database_, query); cursor.next();) {
        QStringList columns;
        for (int i = 0; i < cursor.record().count(); ++i)
            columns << (cursor.isNull(i) ? "NULL" : cursor.value(i).toString());
        result << columns.join(u'|');
    }
    return result;
}

void till::set_mess_parm(const QString& key, const QVariant& value) const
{
    run("REPLACE INTO t_ms_parm (parm_id, parm_value) VALUES (?, ?)", {key, value});
}

void till::set_sys_parm(const QString& name, const QVariant& value) const
{
    run("REPLACE INTO t_sys_parm (parm_id, parm_value) VALUES (?, ?)", {name, value});
}

void till::set_gateway(const QString& address) const
{
    set_sys_parm("mess_supplier", "万信通");
    set_sys_parm("link_net_ref", address);
    set_sys_parm("link_net_user", "shop");
    set_sys_parm("link_net_pass", "s3cret");
    set_sys_parm("link_net_messname", "好味馆");
}

} // namespace smsbot::rig
