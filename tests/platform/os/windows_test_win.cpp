#include "platform/os/autostart.h"
#include "platform/os/balance_decoder.h"
#include "platform/os/file_access.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "platform/runtime/script_error.h"
#include "rig/scratch_home.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>

#include <gtest/gtest.h>
#include <windows.h>

namespace smsbot {
namespace {

constexpr auto own_key = R"(HKEY_LOCAL_MACHINE\Software\torv\smspilot)";
constexpr auto run_key = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";

TEST(windows_registry, a_scratch_home_keeps_its_values_from_the_machine_and_from_the_next_test)
{
    const auto machine_s = [] { return QSettings(own_key, QSettings::Registry32Format).value("AppDir"); };
    const QVariant before = machine_s();
    {
        const rig::scratch_home home;
        home.install("torveat6");
        EXPECT_EQ(registry::get(own_key, "AppVerName"), "torveat6");
        ASSERT_TRUE(registry::set(own_key, "AppDir", "a test's"));
    }
    const rig::scratch_home next;
    EXPECT_EQ(registry::get(own_key, "AppDir"), std::nullopt);
    EXPECT_EQ(machine_s(), before);
}

// No such hive: nothing written there is kept, as in HKEY_LOCAL_MACHINE for an operator.
TEST(windows_registry, a_write_that_does_not_read_back_is_refused_with_advice)
{
    const rig::scratch_home home;
    qputenv(registry::root_variable, "HKEY_NOWHERE");
    EXPECT_FALSE(registry::set(own_key, "AppDir", "x"));
    EXPECT_TRUE(registry::write_advice().contains("以管理员身份运行"));
}

TEST(windows_autostart, the_run_value_matches_whatever_the_case_and_a_command_windows_cannot_run_is_refused)
{
    const rig::scratch_home home;
    const QString program = R"(C:\Program Files (x86)\SmsBot\smsbot.exe)";
    ASSERT_TRUE(registry::set(run_key, "PRAX SMSPILOT", '"' + program.toUpper() + '"'));
    EXPECT_TRUE(autostart::is_enabled(program));
    EXPECT_TRUE(autostart::set_enabled(program, true));
    EXPECT_EQ(registry::get(run_key, "PRAX SMSPILOT"), '"' + program.toUpper() + '"');

    const QString too_long = R"(C:\)" + QString(250, u'x') + R"(\smsbot.exe)";
    EXPECT_FALSE(autostart::set_enabled(too_long, true));
    EXPECT_TRUE(autostart::refusal(too_long).contains("260"));
    EXPECT_TRUE(autostart::refusal(program).isEmpty());
    EXPECT_TRUE(autostart::is_enabled(program));
}

// The name that Windows makes of the host name, which logins and locks record: its first label, in capitals,
// at most 15 characters. Not the host name itself, nor the environment, which a program may be started
// without or with another value in.
TEST(windows_host, the_computer_name_is_the_one_windows_makes_of_the_host_name)
{
    const QByteArray before = qgetenv("COMPUTERNAME");
    const auto back = qScopeGuard([&] { qputenv("COMPUTERNAME", before); });
    qputenv("COMPUTERNAME", "SOMEONE-ELSE");
    const QString host_name = QSysInfo::machineHostName().section(u'.', 0, 0);
    ASSERT_FALSE(host_name.isEmpty());
    EXPECT_EQ(host::computer_name(), host_name.left(15).toUpper());
}

TEST(windows_host, without_smsbot_home_smsbot_ini_lies_beside_the_program)
{
    const rig::scratch_home home;
    qunsetenv("SMSBOT_HOME");
    EXPECT_EQ(host::home_folder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(host::standard_odbc_driver(), "SQL Server");
}

TEST(windows_files, a_database_that_another_program_holds_without_sharing_is_not_writable)
{
    const rig::scratch_home home;
    home.write("shop.db", "x");
    const QString path = home.database_path();
    EXPECT_TRUE(can_read_and_write(path));

    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(can_read_and_write(path));
    CloseHandle(held);
    EXPECT_TRUE(can_read_and_write(path));
    EXPECT_FALSE(can_read_and_write(home.path("missing.db")));
}

TEST(windows_balance, the_helper_gives_the_library_s_answers_and_its_errors)
{
    const balance_decoder decode = load_balance_decoder_through(BALANCE_HELPER64, BALANCE_DECODER);
    EXPECT_EQ(decode("88.125"), "521.88");
    EXPECT_EQ(decode(""), "");
    EXPECT_EQ(decode("lost"), std::nullopt);
    EXPECT_EQ(decode(QByteArray(100000, '7')), QByteArray(100000, '7'));
    EXPECT_EQ(decode("\xD3\xE0"), "\xE0\xD3");

    for (const QString& library : {QString(R"(C:\nowhere\decoder.dll)"),
                                   qEnvironmentVariable("SystemRoot") + R"(\System32\kernel32.dll)"}) {
        try {
            load_balance_decoder_through(BALANCE_HELPER64, library);
            ADD_FAILURE() << library.toStdString() << " was loaded";
        } catch (const script_error& error) {
            EXPECT_TRUE(error.text().startsWith("不能调用余额解码函数 F2：")) << error.what();
        }
    }
}

// Whether a 32-bit program runs here: the helper without arguments ends with 2.
bool runs_32_bit_programs()
{
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + "/smsbot_balance32.exe");
    return helper.waitForFinished() && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 2;
}

TEST(windows_balance, a_32_bit_library_answers_through_the_helper_as_a_64_bit_one_does)
{
    // Wine runs 32-bit programs only with its 32-bit half, Debian's wine32.
    ASSERT_TRUE(runs_32_bit_programs());

    for (const char* library : {BALANCE_DECODER32, BALANCE_DECODER}) {
        const balance_decoder decode = load_balance_decoder(library);
        EXPECT_EQ(decode("88.125"), "521.88") << library;
        EXPECT_EQ(decode(""), "");
        EXPECT_EQ(decode("lost"), std::nullopt);
        EXPECT_EQ(decode(QByteArray(100000, '7')), QByteArray(100000, '7'));
        EXPECT_EQ(decode("\xD3\xE0"), "\xE0\xD3");
    }
    // A 32-bit library without F2.
    try {
        load_balance_decoder(qEnvironmentVariable("SystemRoot") + R"(\SysWOW64\version.dll)");
        ADD_FAILURE() << "version.dll was loaded";
    } catch (const script_error& error) {
        EXPECT_TRUE(error.text().startsWith("不能调用余额解码函数 F2：")) << error.what();
    }
}

// A shop's decoder often brings the libraries it needs in its own folder, which is not the program's.
TEST(windows_balance, a_decoder_finds_the_libraries_in_its_own_folder_and_one_that_is_missing_is_named)
{
    ASSERT_TRUE(runs_32_bit_programs());
    const rig::scratch_home home;
    for (const QString decoder : {DECODER_WITH_RUNTIME, DECODER_WITH_RUNTIME32}) {
        const QFileInfo built(decoder);
        const QString runtime =
            built.path() + (decoder.contains("32") ? "/libbalance_runtime32.dll" : "/libbalance_runtime.dll");
        const auto copied = [&](const QString& folder, bool with_runtime) {
            QDir().mkpath(home.path(folder));
            EXPECT_TRUE(QFile::copy(decoder, home.path(folder + '/' + built.fileName())));
            if (with_runtime) {
                EXPECT_TRUE(QFile::copy(runtime, home.path(folder + '/' + QFileInfo(runtime).fileName())));
            }
            return QDir::toNativeSeparators(home.path(folder + '/' + built.fileName()));
        };

        // First, since a library of the same name that is loaded already would stand in for the missing one.
        const QString without_runtime = copied(built.baseName() + " 不全", false);
        try {
            load_balance_decoder(without_runtime);
            ADD_FAILURE() << without_runtime.toStdString() << " was loaded";
        } catch (const script_error& error) {
            EXPECT_TRUE(error.text().contains(without_runtime)) << error.what();
            EXPECT_TRUE(error.text().contains(QFileInfo(runtime).fileName())) << error.what();
        }

        const balance_decoder decode = load_balance_decoder(copied(built.baseName() + " 收银", true));
        EXPECT_EQ(decode("88.125"), "521.88") << decoder.toStdString();
    }
}

// As when Windows starts the program from the Run key, in its own system folder.
TEST(windows_balance, a_relative_path_is_taken_from_the_program_s_folder)
{
    ASSERT_TRUE(runs_32_bit_programs());
    const auto back = qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    ASSERT_TRUE(QDir::setCurrent(qEnvironmentVariable("SystemRoot") + R"(\System32)"));
    const QDir program_folder(QCoreApplication::applicationDirPath());
    for (const QString decoder : {DECODER_WITH_RUNTIME32, DECODER_WITH_RUNTIME}) {
        const QString relative = QDir::toNativeSeparators(program_folder.relativeFilePath(decoder));
        ASSERT_TRUE(QDir::isRelativePath(relative)) << relative.toStdString();
        EXPECT_EQ(load_balance_decoder(relative)("88.125"), "521.88") << relative.toStdString();
    }
}

} // namespace
} // namespace smsbot
