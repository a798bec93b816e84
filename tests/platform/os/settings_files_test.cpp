#include "platform/os/autostart.h"
#include "platform/os/ini_file.h"
#include "platform/os/registry.h"
#include "rig/scratch_home.h"
#include "support/printers.h"

#include <QFile>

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
    const ini_file ini(home.path("smsbot.ini"));
    for (const QByteArray& damaged : {QByteArray("[gateway\nhost=a\n"), QByteArray("[a]\nhalf a line"),
                                      QByteArray(64, '\0'), QByteArray("[a]\nb=\xB5\xEA\n")}) {
        home.write("smsbot.ini", damaged);
        ini.read("a/b");
        EXPECT_FALSE(ini.write("smspilot/em_auto_sleep", "20"));
        EXPECT_EQ(home.read("smsbot.ini"), damaged);
    }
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
