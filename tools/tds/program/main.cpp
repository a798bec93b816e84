// Serves an SQLite file as SQL Server on loopback until stdin closes, for trying the program by hand:
//   smsbot_tds shop.db [schema.sql]
// The port goes to stdout. A new file gets the SQLite schema.

#include "tds/stand_in.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include <iostream>

namespace {

QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

void create(const QString& path, const QString& script)
{
    sqlite3* database = nullptr;
    const bool made =
        sqlite3_open(path.toUtf8().constData(), &database) == SQLITE_OK &&
        sqlite3_exec(database, script.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string reason = sqlite3_errmsg(database);
    sqlite3_close(database);
    if (!made)
        throw std::runtime_error("cannot create " + path.toStdString() + ": " + reason);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::cerr << "usage: smsbot_tds <sqlite file> [sql server schema]\n";
        return 2;
    }
    try {
        const QString& file = arguments[1];
        const QString schema = arguments.value(2, SMSBOT_DB_FOLDER "/sqlserver/schema.sql");
        if (!QFileInfo::exists(file))
            create(file, read(SMSBOT_DB_FOLDER "/sqlite/schema.sql"));
        const smsbot::tds::stand_in server(file, read(schema));
        std::cout << server.port() << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
