#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "platform/database/connection_text.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "support/sending_shop.h"
#include "support/wine.h"

#include <QDir>
#include <QtEndian>

#include <future>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class connection : public test::sending_shop {
protected:
    void set(const QString& name, const QString& value) const
    {
        ASSERT_TRUE(registry::set(home.connection_key, name, value));
    }
};

TEST_F(connection, a_file_that_is_no_database_is_refused_with_the_reason_and_nothing_is_created)
{
    home.write("empty.db", "");
    home.write("notes.txt", QByteArray(2000, 'x'));
    const std::pair<QString, QString> cases[]{{"missing.db", "数据库文件不存在"},
                                              {"empty.db", "数据库文件是空的"},
                                              {"notes.txt", "file is not a database"}};
    for (const auto& [name, reason] : cases) {
        set("Database", home.path(name));
        EXPECT_FALSE(gnv_function->of_connect_db());
        EXPECT_THAT(boxes.take_texts(),
                    ElementsAre("不能连接到数据库:" + home.path(name) + "！\n(错误信息：" + reason + ")"));
    }
    EXPECT_THAT(QDir(home.path()).entryList({"missing*", "empty*", "notes*"}),
                ElementsAre("empty.db", "notes.txt"));
    EXPECT_EQ(home.read("empty.db"), "");
}

TEST_F(connection, a_database_without_the_tables_of_a_shop_is_refused_and_left_as_it_was)
{
    ASSERT_TRUE(QDir(home.path()).mkdir("other"));
    const QString path = home.path("other/accounts.db");
    {
        const rig::till other(path);
        other.run_file("sqlite/schema.sql");
        other.run_script("DROP TABLE t_ms_send;\nDROP TABLE t_ms_marker;\nPRAGMA journal_mode = DELETE;\n");
    }
    const QByteArray before = home.read("other/accounts.db");
    set("Database", path);

    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("不能连接到数据库:" + path +
                            "！\n(错误信息：数据库中没有这些数据表：t_ms_send、t_ms_marker)"));
    SQLCA.disconnect();
    EXPECT_THAT(QDir(home.path("other")).entryList(QDir::Files), ElementsAre("accounts.db"));
    EXPECT_EQ(home.read("other/accounts.db"), before);
}

TEST_F(connection, a_second_copy_is_refused_under_any_name_of_the_file_however_old_the_lock)
{
#ifdef _WIN32
    // QFile::link makes a shortcut on Windows, which is no database: the file goes by a longer path instead.
    const QString alias = home.path() + "/./sub/../" + QFileInfo(home.database_path()).fileName();
    ASSERT_TRUE(QDir(home.path()).mkdir("sub"));
#else
    const QString alias = home.path("alias.db");
    ASSERT_TRUE(QFile::link(home.database_path(), alias));
#endif
    set("Database", alias);
    QFile lock(home.database_path() + "-smsbot.lock");
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFile::FileModificationTime));

    EXPECT_FALSE(nvo_function().of_connect_db());
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "短信自动发送系统已经在计算机[" + host::computer_name() + "]上运行！");
    EXPECT_EQ(boxes.shown[0].icon, box_icon::stop_sign);
}

// A field of a TDS login packet, given the place of its offset and length.
QString login_field(const QByteArray& login, int place, bool scrambled = false)
{
    const auto word = [&](int at) { return qFromLittleEndian<quint16>(login.constData() + at); };
    QByteArray bytes = login.mid(word(place), 2 * qsizetype{word(place + 2)});
    for (char& byte : bytes) {
        const auto plain = static_cast<quint8>(byte ^ 0xA5);
        byte = scrambled ? static_cast<char>(plain << 4 | plain >> 4) : byte;
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

TEST_F(connection, sql_server_receives_the_login_as_stored_and_no_message_shows_the_password)
{
    const auto server = rig::loopback_socket::bound_to(0);
    server.listen();
    auto received = std::async(std::launch::async, [&] {
        constexpr int header = 8;
        const auto client = server.accept();
        server.shut_down();
        client.read();
        // The answer to the pre-login: a version, and "no encryption".
        client.write(QByteArray::fromHex("0401001a00000100 00000b0006 0100110001 ff 0f0007d00000 02"));
        return client.read().mid(header);
    });
    const QString password = "a;b'c}d;UID=sa;{e}";
    home.write("smsbot.ini", "[database]\nodbc_driver=FreeTDS\n");
    set("DBMS", "MSS Microsoft SQL Server");
    set("ServerName", QString("127.0.0.1,%1").arg(server.port()));
    set("Database", "torveat6");
    set("LogId", "shop;1");
    set("LogPass", password);

    EXPECT_FALSE(gnv_function->of_connect_db());
    server.shut_down();
    const QByteArray login = received.get();
    ASSERT_GT(login.size(), 86) << boxes.take_texts().value(0).toStdString();
    EXPECT_EQ(login_field(login, 36), host::computer_name());
    EXPECT_EQ(login_field(login, 40), "shop;1");
    EXPECT_EQ(login_field(login, 44, true), password);
    EXPECT_EQ(login_field(login, 48), "SmsPilot");
    EXPECT_EQ(login_field(login, 68), "torveat6");
    EXPECT_THAT(boxes.take_texts().value(0).toStdString(),
                testing::AllOf(HasSubstr("不能连接到数据库:torveat6！"), HasSubstr("FreeTDS"),
                               Not(HasSubstr("b'c"))));
}

TEST_F(connection, a_password_that_is_a_word_of_the_driver_s_reason_leaves_the_reason_as_it_is)
{
    // The driver's own reason; under Wine, too, the ODBC calls reach the Linux driver manager.
    home.write("smsbot.ini", "[database]\nodbc_driver=FreeTDS\n");
    set("DBMS", "MSS Microsoft SQL Server");
    set("ServerName", "127.0.0.1,1");
    const auto reason_with = [&](const QString& password) {
        set("LogPass", password);
        EXPECT_FALSE(gnv_function->of_connect_db());
        return boxes.take_texts().value(0);
    };

    const QString plain = reason_with("9f3#kq");
    ASSERT_THAT(plain.toStdString(), HasSubstr("[FreeTDS][SQL Server]Unable to connect"));
    for (const char* password : {"e", "sa", "SQL", "TDS", "Server", "to"})
        EXPECT_EQ(reason_with(password), plain) << password;
}

TEST_F(connection, a_password_never_becomes_further_connection_values)
{
    EXPECT_EQ(odbc_quoted("SQL Server", "a};UID=sa"), "{a}};UID=sa}");

    home.write("smsbot.ini", "[database]\nodbc_driver=FreeTDS\n");
    set("DBMS", "ODBC");
    set("ServerName", "127.0.0.1,1");
    set("LogPass", "a};UID=sa");
    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts().value(0).toStdString(), HasSubstr("不能接受的字符"));
}

TEST_F(connection, a_source_that_cannot_read_uncommitted_rows_is_refused)
{
    SKIP_UNDER_WINE("ODBC goes to the Linux driver manager, whose SQLite driver cannot open a Windows path");
    // SQLite knows no isolation levels.
    set("DBMS", "ODBC");
    home.write("smsbot.ini", "[database]\nodbc_driver=SQLite3\n");

    EXPECT_FALSE(gnv_function->of_connect_db());
    const QString text = boxes.take_texts().join("|");
    EXPECT_TRUE(text.startsWith("不能连接到数据库:" + home.database_path() +
                                "！\n(错误信息：不能设置隔离级别 READ UNCOMMITTED："))
        << text.toStdString();
}

} // namespace
} // namespace smsbot
