#pragma once

#include "app/services/application_names.h"
#include "app/services/sqlca.h"
#include "platform/database/transaction.h"
#include "platform/os/registry.h"
#include "support/sending_shop.h"
#include "tds/stand_in.h"

#include <QFile>
#include <QTest>

namespace smsbot::test {

// A store whose database is SQL Server, reached as the shops reach it: Qt's ODBC driver, unixODBC and
// FreeTDS, over TCP to a stand-in that answers from the store's SQLite file with SQL Server's column types,
// as the oldest SQL Server that the program supports.
// The driver and its settings come from files in the scratch folder, never from the machine's.
class sql_server_shop : public sending_shop {
protected:
    static constexpr auto database_name = "torveat6";

    sql_server_shop()
    {
        home.write("odbcinst.ini", "[FreeTDS]\nDriver=" FREETDS_DRIVER "\n");
        home.write("odbc.ini", "");
        home.write("freetds.conf", "[global]\n");
        qputenv("ODBCSYSINI", home.path().toLocal8Bit());
        qputenv("ODBCINI", home.path("odbc.ini").toLocal8Bit());
        qputenv("FREETDSCONF", home.path("freetds.conf").toLocal8Bit());
        home.write("smsbot.ini", "[database]\nodbc_driver=FreeTDS\n");
        store("DBMS", "MSS Microsoft SQL Server");
        store("ServerName", server.server_name());
        store("Database", database_name);
        store("LogId", "shop");
        store("LogPass", "secret");
        server.answer_as(tds::server_version::sql_server_2008_r2);
    }

    // The program's connection ends before the server does, as at a shop, and after any stall: closing, it
    // waits for the server's answer.
    void TearDown() override
    {
        server.release();
        SQLCA.disconnect();
    }

    void store(const QString& name, const QString& value) const
    {
        if (!registry::set(home.connection_key, name, value))
            throw std::runtime_error("cannot write the connection values");
    }

    // Closed connections leave the server's list a moment after the client has let them go.
    bool sessions_become(size_t count) const
    {
        return QTest::qWaitFor([&] { return server.sessions().size() == count; });
    }

    // A second connection such as another copy of the program makes.
    std::unique_ptr<transaction> other_copy(const QString& computer, const QString& program = gs_key_word,
                                            const QString& database = database_name) const
    {
        auto other = std::make_unique<transaction>();
        other->DBMS = "MSS Microsoft SQL Server";
        other->ServerName = server.server_name();
        other->Database = database;
        other->LogId = "shop";
        other->odbc_driver = "FreeTDS";
        other->DBParm = "AppName='" + program + "',Host='" + computer + "'";
        if (!other->connect())
            throw std::runtime_error(other->SQLErrText.toStdString());
        return other;
    }

    static QString schema()
    {
        QFile file(SMSBOT_DB_FOLDER "/sqlserver/schema.sql");
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the SQL Server schema");
        return QString::fromUtf8(file.readAll());
    }

    tds::stand_in server{home.database_path(), schema()};
};

} // namespace smsbot::test
