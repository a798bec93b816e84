#include "platform/os/autostart.h"
#include "platform/os/ini_file.h"
#include "platform/os/registry.h"
#include "rig/scratch_home.h"
#include "support/printers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace smsbot {
namespace {

constexpr auto own_key = R"(HKEY_LOCAL_MACHINE\Software\torv\smspilot)";
constexpr auto run_key = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";

TEST(registry, reads_an_installer_s_file_and_keeps_it_whole_and_private_when_writing)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps these values in its registry, not in a file that an installer writes";
#endif
    const rig::scratch_home home;
    home.write("registry.ini", R"([HKEY_LOCAL_MACHINE\Software\torv\smspilot]
AppVerName=torveat6
RegKey=HKEY_LOCAL_MACHINE\\Software\\torv\\torveat6\\sqlca

[HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca]
DBMS=SQLite
ServerName=db,1433
)");
    const QString awkward = "@a;b, 'c'} \"密\"\\";

    ASSERT_TRUE(registry::set(own_key, "appdir", awkward));
    EXPECT_EQ(registry::get(own_key, "AppDir"), awkward);
    EXPECT_EQ(registry::get(own_key, "RegKey"), home.connection_key);
    EXPECT_EQ(registry::get(home.connection_key, "ServerName"), "db,1433");
    EXPECT_EQ(registry::get(own_key, "Missing"), std::nullopt);
    EXPECT_FALSE(QFile::permissions(home.path("registry.ini")) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(ini_file, a_damaged_file_is_never_rewritten)
{
    const rig::scratch_home home;
    for (const ini_file& ini :
         {ini_file(home.path("smsbot.ini")), ini_file(home.path("smsbot.ini"), ini_file::form::as_written)})
        for (const QByteArray& damaged : {QByteArray("[gateway\nhost=a\n"), QByteArray("[a]\nhalf a line"),
                                          QByteArray(64, '\0'), QByteArray("[a]\nb=\xB5\xEA\n")}) {
            home.write("smsbot.ini", damaged);
            ini.read("a/b");
            EXPECT_FALSE(ini.write("smspilot/em_auto_sleep", "20"));
            EXPECT_EQ(home.read("smsbot.ini"), damaged);
        }
}

TEST(ini_file, a_hand_written_value_is_read_as_written)
{
    const rig::scratch_home home;
    const ini_file ini(home.path("smsbot.ini"), ini_file::form::as_written);
    const std::pair<QByteArray, QString> cases[]{
        {R"(library=C:\tools\pos\rt\decoder32.dll)", R"(C:\tools\pos\rt\decoder32.dll)"},
        {R"(Library = "C:\Program Files\pos\new decoder.dll" )", R"(C:\Program Files\pos\new decoder.dll)"},
        {R"(library=\\till\pos\decoder.dll ; a comment is part of the value)",
         R"(\\till\pos\decoder.dll ; a comment is part of the value)"},
        {"library=", ""},
    };
    for (const auto& [line, expected] : cases) {
        home.write("smsbot.ini",
                   "\xEF\xBB\xBF[Balance]\r\n" + line + "\r\n[gateway]\r\nlibrary=elsewhere\r\n");
        EXPECT_EQ(ini.read("balance/library"), expected) << line.toStdString();
    }
    EXPECT_EQ(ini.read("balance/missing"), std::nullopt);
    EXPECT_EQ(ini_file(home.path("missing.ini"), ini_file::form::as_written).read("balance/library"),
              std::nullopt);
}

TEST(ini_file, a_change_rewrites_only_its_own_line_and_no_change_writes_nothing)
{
    const rig::scratch_home home;
    const ini_file ini(home.path("smsbot.ini"), ini_file::form::as_written);
    const QByteArray original = "; set by the administrator\r\n[smspilot]\r\nem_auto_sleep = 20\r\n"
                                "[balance]\r\nlibrary=C:\\pos\\t.dll";
    home.write("smsbot.ini", original);
    const QDateTime long_ago = QDateTime::currentDateTime().addYears(-1);
    {
        QFile file(home.path("smsbot.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(long_ago, QFile::FileModificationTime));
    }
    ASSERT_TRUE(ini.write("SmsPilot/EM_AUTO_SLEEP", "20"));
    EXPECT_EQ(QFileInfo(home.path("smsbot.ini")).lastModified().toSecsSinceEpoch(),
              long_ago.toSecsSinceEpoch());

    ASSERT_TRUE(ini.write("smspilot/em_auto_sleep", "45"));
    ASSERT_TRUE(ini.write("smspilot/added", "1"));
    ASSERT_TRUE(ini.write("gateway/host_jxt", "127.0.0.1"));
    EXPECT_EQ(home.read("smsbot.ini"),
              "; set by the administrator\r\n[smspilot]\r\nem_auto_sleep = 45\r\nadded=1\r\n"
              "[balance]\r\nlibrary=C:\\pos\\t.dll\r\n\r\n[gateway]\r\nhost_jxt=127.0.0.1\r\n");
    EXPECT_EQ(ini.read("balance/library"), "C:\\pos\\t.dll");
    EXPECT_FALSE(ini.write("smspilot/added", "two\nlines"));

    EXPECT_TRUE(ini_file(home.path("new.ini"), ini_file::form::as_written).write("a/b", "c"));
    EXPECT_EQ(home.read("new.ini"), "[a]\nb=c\n");
}

TEST(autostart, keeps_the_whole_path_in_the_run_value_and_in_a_desktop_entry)
{
    const rig::scratch_home home;
    const QString folder = "/opt/" + QString(200, u'x');
    const QString program = folder + "/my $shop 100%/smsbot";

    ASSERT_TRUE(autostart::set_enabled(program, true));
    EXPECT_EQ(registry::get(run_key, "PRAX SMSPILOT"), '"' + program + '"');
    EXPECT_TRUE(autostart::is_enabled(program));
    EXPECT_FALSE(autostart::is_enabled("/moved/smsbot"));
#ifndef _WIN32
    EXPECT_THAT(home.read("config/autostart/smsbot.desktop").toStdString(),
                testing::HasSubstr('"' + folder.toStdString() + R"(/my \\$shop 100%%/smsbot")"));
#endif

    ASSERT_TRUE(registry::set(run_key, "PRAX SMSPILOT", program));
    EXPECT_TRUE(autostart::is_enabled(program));

    ASSERT_TRUE(autostart::set_enabled(program, false));
    EXPECT_EQ(registry::get(run_key, "PRAX SMSPILOT"), std::nullopt);
    EXPECT_FALSE(QFile::exists(home.path("config/autostart/smsbot.desktop")));
}

} // namespace
} // namespace smsbot
