#include "end_to_end/installation.h"

#include <future>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

// An X server of its own, with a window manager and a notification area in its top left corner.
class tray : public test::installation {
protected:
    void SetUp() override
    {
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", home.path("cache").toLocal8Bit());
        // Or the icon would go to the desktop of whoever runs the test.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

        x_server.launch("Xvfb",
                        {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_TRUE(rig::wait_until(
            [&] { return x_server.canReadLine() || (x_server.waitForReadyRead(100), false); }));
        qputenv("DISPLAY", ":" + x_server.readLine().trimmed());

        window_manager.launch("openbox", {"--startup", "touch " + home.path("managed")});
        ASSERT_TRUE(rig::wait_until([&] { return QFile::exists(home.path("managed")); }));
    }

    void TearDown() override
    {
        smsbot.stop();
        // Asked, not killed, so that it removes its socket.
        x_server.terminate();
        x_server.waitForFinished();
    }

    static QString xdotool(const QStringList& arguments)
    {
        rig::child_process tool;
        tool.launch("xdotool", arguments);
        tool.waitForFinished();
        return tool.readAllStandardOutput().trimmed();
    }

    // The identifier of a window that is on the screen, or an empty text.
    static QString visible_window(const QString& title)
    {
        return xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    }

    static bool main_window_shows() { return !visible_window("短信自动发送系统").isEmpty(); }

    // The icon docks a moment after the program has started, and a double click before then is lost.
    static bool restored_by_double_click()
    {
        return rig::wait_until([] {
            xdotool({"mousemove", "12", "12", "click", "--repeat", "2", "--delay", "30", "1"});
            return rig::wait_until(main_window_shows, 5s);
        });
    }

    rig::child_process x_server;
    rig::child_process window_manager;
    rig::child_process notification_area;
};

TEST_F(tray, the_window_starts_hidden_a_double_click_restores_it_and_minimising_hides_it)
{
    notification_area.launch("trayer",
                             {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "100"});
    ASSERT_TRUE(rig::wait_until([] { return !visible_window("panel").isEmpty(); }));
    smsbot.launch_smsbot("xcb");
    wait_for_a_tick();
    EXPECT_FALSE(main_window_shows());

    ASSERT_TRUE(restored_by_double_click());
    xdotool({"windowminimize", visible_window("短信自动发送系统")});
    ASSERT_TRUE(rig::wait_until([] { return !main_window_shows(); }));
    // Only a window that went to the tray comes back this way.
    EXPECT_TRUE(restored_by_double_click());
}

TEST_F(tray, while_a_message_waits_for_the_gateway_the_icon_answers_and_an_exit_waits_for_its_record)
{
    notification_area.launch("trayer",
                             {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "100"});
    ASSERT_TRUE(rig::wait_until([] { return !visible_window("panel").isEmpty(); }));
    smsbot.launch_smsbot("xcb");
    ASSERT_TRUE(restored_by_double_click());
    xdotool({"windowminimize", visible_window("短信自动发送系统")});
    ASSERT_TRUE(rig::wait_until([] { return !main_window_shows(); }));

    // Shared with the gateway's thread, which may still answer after a test that failed has ended.
    auto release = std::make_shared<std::promise<void>>();
    auto holding = std::make_shared<std::atomic<bool>>(false);
    gateway.respond_with([holding, released = release->get_future().share()](const rig::received_sms& sms) {
        *holding = true;
        released.wait_for(20s);
        return rig::gateway_reply::accepting(sms);
    });
    add_new_members(2);
    ASSERT_TRUE(rig::wait_until([&] { return holding->load(); }));

    xdotool({"mousemove", "12", "12", "click", "--repeat", "2", "--delay", "30", "1"});
    EXPECT_TRUE(rig::wait_until(main_window_shows, 1s));
    xdotool({"windowactivate", "--sync", visible_window("短信自动发送系统"), "key", "alt+F4"});
    ASSERT_TRUE(rig::wait_until([] { return visible_window("短信自动发送系统").contains(u'\n'); }, 2s));
    ASSERT_TRUE(rig::wait_until([] {
        xdotool({"key", "alt+y"});
        return !visible_window("短信自动发送系统").contains(u'\n');
    }));
    // Not before the message in flight is recorded.
    EXPECT_FALSE(smsbot.waitForFinished(300));

    release->set_value();
    ASSERT_TRUE(smsbot.waitForFinished(10'000));
    EXPECT_EQ(smsbot.exitCode(), 0);
    EXPECT_EQ(gateway.received().size(), 1U);
    EXPECT_EQ(count("t_ms_send WHERE region = '1'"), 1);
    EXPECT_EQ(count("t_ms_send"), 1);
}

TEST_F(tray, without_a_notification_area_the_window_stays_and_closing_it_ends_the_program)
{
    smsbot.launch_smsbot("xcb");
    ASSERT_TRUE(rig::wait_until(main_window_shows));

    xdotool({"windowactivate", "--sync", visible_window("短信自动发送系统"), "key", "alt+F4"});
    // The question has the same title as the window, and takes the keyboard from it.
    ASSERT_TRUE(rig::wait_until([] { return visible_window("短信自动发送系统").contains(u'\n'); }));
    ASSERT_TRUE(rig::wait_until([&] {
        xdotool({"key", "alt+y"});
        return smsbot.waitForFinished(500);
    }));
    EXPECT_EQ(smsbot.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(smsbot.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(home.database_path() + "-smsbot.lock"));
}

} // namespace
} // namespace smsbot
