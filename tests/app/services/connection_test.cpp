#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "platform/database/connection_text.h"
#include "platform/database/statements.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "support/left_lock.h"
#include "support/sending_shop.h"
#include "support/wine.h"

#include <QDir>
#include <QtEndian>

#include <future>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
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

TEST_F(connection, takes_a_database_with_the_edition_s_tables_in_any_case_and_leaves_any_other_as_it_was)
{
    struct database {
        const char* edition;
        QString changes;
        // Empty when the database is taken.
        QString missing;
    };
    const QString old_queue =
        "DROP TABLE t_ms_send;\nCREATE TABLE t_ms_send (flow_id INTEGER PRIMARY KEY, mess "
        "TEXT, group_no TEXT, cust_no TEXT, mobile TEXT, memo TEXT, detail TEXT, region "
        "TEXT, send_date DATETIME, error TEXT, choose_item TEXT);\n";
    const database cases[]{
        {edition::store, "DROP TABLE t_ms_send;\nDROP TABLE t_ms_marker;\n",
         "数据库中没有这些数据表：t_ms_send、t_ms_marker"},
        {edition::store, "DROP TABLE t_ht_booking;\nDROP TABLE t_ht_contact;\nDROP TABLE t_ht_charge;\n"
                         "DROP TABLE t_sys_retail_parm;\n"},
        {edition::hotel, "DROP TABLE t_rm_sale;\nDROP TABLE t_rm_vip_info;\nDROP TABLE t_bd_branch_info;\n"},
        {edition::hotel, "DROP TABLE t_ht_charge;\n", "数据库中没有这些数据表：t_ht_charge"},
        {edition::retail, "DROP TABLE t_sys_retail_parm;\n", "数据库中没有这些数据表：t_sys_retail_parm"},
        {edition::head_office,
         "DROP TABLE t_rm_booking;\nCREATE TABLE T_RM_BOOKING (BOOK_NO TEXT);\nDROP TABLE t_ms_comm_used;\n"
         "CREATE TABLE T_MS_COMM_USED (ID INTEGER PRIMARY KEY, MESS_TITLE TEXT, Mess_Content TEXT, MESS_TYPE "
         "TEXT);\n"},
        {edition::store, old_queue,
         "数据表中缺少这些列：t_ms_send.source、t_ms_send.failures、t_ms_send.in_doubt、t_ms_send."
         "unsendable"},
    };
    ASSERT_TRUE(QDir(home.path()).mkdir("other"));
    for (int number = 0; const auto& [edition, changes, missing] : cases) {
        const QString name = QString("other/shop%1.db").arg(++number);
        const QString path = home.path(name);
        set("Database", path);
        {
            const rig::till other(path);
            other.run_file("sqlite/schema.sql");
            other.run_script(changes + "PRAGMA journal_mode = DELETE;\n");
        }
        const QByteArray before = home.read(name);
        gnv_gvar->is_app_ver_name = edition;

        EXPECT_EQ(gnv_function->of_connect_db(), missing.isEmpty())
            << edition << " " << changes.toStdString();
        SQLCA.disconnect();
        if (missing.isEmpty()) {
            EXPECT_THAT(boxes.take_texts(), IsEmpty());
            continue;
        }
        EXPECT_THAT(boxes.take_texts(),
                    ElementsAre("不能连接到数据库:" + path + "！\n(错误信息：" + missing + ")"));
        EXPECT_THAT(QDir(home.path("other")).entryList({QFileInfo(path).fileName() + "*"}),
                    ElementsAre(QFileInfo(path).fileName()));
        EXPECT_EQ(home.read(name), before);
    }
}

// A column that the check leaves out would let an older table through, to fail at every tick.
TEST_F(connection, checks_every_column_that_the_schema_gives_smsbot_s_own_tables)
{
    const rig::till empty(home.path("empty.db"));
    const QStringList checked = empty.rows(statement_text(sql_dialect::sqlite, "missing_columns"));
    const rig::till made(home.path("made.db"));
    made.run_file("sqlite/schema.sql");
    QStringList declared;
    for (const char* table : {"t_ms_parm", "t_ms_send", "t_ms_marker", "t_ms_comm_used"})
        declared << made.rows(
            QString("SELECT '%1', name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    EXPECT_EQ(checked, declared);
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

TEST_F(connection, a_lock_of_another_computer_is_never_taken_and_the_refusal_names_the_file_to_delete)
{
    // A copy of the shop's file, whose lock this program does not hold already.
    const QString database = home.path("shop2.db");
    till.run("VACUUM INTO ?", {database});
    set("Database", database);
    const QString lock = database + "-smsbot.lock";
    test::leave_lock(lock, "收银台2");
    const QByteArray before = home.read(QFileInfo(lock).fileName());

    EXPECT_FALSE(nvo_function().of_connect_db());
    EXPECT_THAT(
        boxes.take_texts(),
        ElementsAre(
            "短信自动发送系统已经在计算机[收银台2]上运行！\n如果那台计算机上已经没有运行短信自动发送系统，"
            "请删除锁文件 " +
            QDir::toNativeSeparators(lock) + " 后再启动。"));
    EXPECT_EQ(home.read(QFileInfo(lock).fileName()), before);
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
    ASSERT_THAT(
        plain.toStdString(),
        HasSubstr("(错误信息：连接不到数据库服务器 127.0.0.1,1：[FreeTDS][SQL Server]Unable to connect"));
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
