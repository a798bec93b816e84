#include "end_to_end/installation.h"
#include "support/wine.h"

#include <windows.h>

#include <array>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

constexpr auto main_title = L"短信自动发送系统";
// Where Wine's shell keeps its notification area when it shows no desktop of its own: a window of icons,
// each a window of its own.
constexpr auto wine_tray_class = L"__winex11_standalone_tray";
constexpr auto wine_icon_class = L"__winex11_tray_icon";

std::vector<HWND> icons()
{
    std::vector<HWND> found;
    for (HWND area = nullptr; (area = FindWindowExW(nullptr, area, wine_tray_class, nullptr));)
        for (HWND icon = nullptr; (icon = FindWindowExW(area, icon, wine_icon_class, nullptr));)
            found.push_back(icon);
    return found;
}

// A double click of the left button where the mouse is, as the operator's hand gives it.
void double_click_at(POINT point)
{
    SetCursorPos(point.x, point.y);
    std::array<INPUT, 4> clicks{};
    for (size_t i = 0; i < clicks.size(); ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    SendInput(UINT(clicks.size()), clicks.data(), sizeof(INPUT));
}

class tray : public test::installation {
protected:
    void SetUp() override
    {
        if (!test::under_wine())
            GTEST_SKIP()
                << "Windows keeps the icon in the taskbar's notification area, which only a person or "
                   "the accessibility interface reaches";
        before_ = icons();
    }

    void TearDown() override { smsbot.stop(); }

    // The program's main window, or null.
    HWND main_window() const
    {
        struct search {
            DWORD process;
            HWND found = nullptr;
        } wanted{DWORD(smsbot.processId())};
        EnumWindows(
            [](HWND window, LPARAM context) {
                auto& asked = *reinterpret_cast<search*>(context);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                std::array<wchar_t, 64> title{};
                GetWindowTextW(window, title.data(), int(title.size()));
                if (process != asked.process || std::wstring_view(title.data()) != main_title)
                    return TRUE;
                asked.found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&wanted));
        return wanted.found;
    }

    bool main_window_shows() const
    {
        const HWND window = main_window();
        return window && IsWindowVisible(window);
    }

    // The icon that the program added, or null while it has none.
    HWND own_icon() const
    {
        for (HWND icon : icons())
            if (std::find(before_.begin(), before_.end(), icon) == before_.end() && IsWindowVisible(icon))
                return icon;
        return nullptr;
    }

    // A double click before the program listens to its icon is lost.
    bool restored_by_double_click() const
    {
        return rig::wait_until([&] {
            RECT place{};
            const HWND icon = own_icon();
            if (!icon || !GetWindowRect(icon, &place))
                return false;
            double_click_at({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
            return rig::wait_until([&] { return main_window_shows(); }, 5s);
        });
    }

    std::vector<HWND> before_;
};

TEST_F(tray, the_window_starts_hidden_a_double_click_restores_it_and_minimising_hides_it)
{
    smsbot.launch_smsbot("windows");
    ASSERT_TRUE(rig::wait_until([&] { return own_icon() != nullptr; }));
    wait_for_a_tick();
    EXPECT_FALSE(main_window_shows());

    ASSERT_TRUE(restored_by_double_click());
    // What the title bar's button asks.
    PostMessageW(main_window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(rig::wait_until([&] { return !main_window_shows(); }));
    EXPECT_NE(own_icon(), nullptr);
    // Only a window that went to the tray comes back this way.
    EXPECT_TRUE(restored_by_double_click());
}

TEST_F(tray, without_a_notification_area_the_window_stays_and_closing_it_ends_the_program)
{
    // The program asks for the taskbar's window, which Wine's shell makes on every desktop that it draws; on
    // a desktop without its graphics driver it makes none, but there Qt's windows do not show either.
    GTEST_SKIP() << "Wine's shell gives every desktop that shows windows a taskbar";
}

} // namespace
} // namespace smsbot
