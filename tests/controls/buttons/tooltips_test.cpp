#include "controls/buttons/button_window.h"
#include "controls/buttons/nvo_tooltips.h"

#include <QApplication>
#include <QScreen>

namespace smsbot {
namespace {

struct tooltips : test::button_window {
    nvo_tooltips tips;

    // The one tip window there is, shown or not.
    static tip_window* tip()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<tip_window*>(widget))
                return found;
        return nullptr;
    }

    static bool tip_appears()
    {
        return QTest::qWaitFor([] { return tip() && tip()->isVisible(); });
    }
};

TEST_F(tooltips, a_button_shows_its_tag_while_the_mouse_rests_on_it)
{
    EXPECT_EQ(tip(), nullptr);
    button->Tag = "保存设置";
    for (const auto style : {tooltip_style::standard, tooltip_style::balloon}) {
        button->ii_tooltipstyle = style;
        button->resize(20, 23);
        button->of_setstyle(button_style::xp);
        // A layout sizes a button only after it has been registered.
        button->resize(75, 23);

        move_to(inside);
        EXPECT_FALSE(tip()->isVisible());
        ASSERT_TRUE(tip_appears());
        EXPECT_EQ(tip()->mask().isEmpty(), style == tooltip_style::standard);
        move_to(outside);
        EXPECT_FALSE(tip()->isVisible());
    }
    button->of_unsetstyle();
    EXPECT_EQ(tip(), nullptr);
}

TEST_F(tooltips, nothing_happens_before_the_first_tool_and_a_refused_one_uses_up_its_id)
{
    tips.of_setfont({});
    tips.of_setmaxtipwidth(100);
    tips.of_settitle(tip_icon::error, "title");
    tips.of_settipbkcolor(Qt::red);
    tips.of_trackactivate(button, 0, true);
    tips.of_relaymousemove(button, inside);
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(tips.of_isvisible());

    EXPECT_EQ(tips.of_addtool(button, "a"), 0);
    EXPECT_EQ(tips.of_addtool(nullptr, "b"), nvo_tooltips::no_tool);
    EXPECT_EQ(tips.of_addtool(edit, "c"), 2);
}

TEST_F(tooltips, a_watching_tool_needs_no_relay_and_ends_at_its_edge_or_with_a_press)
{
    const int id = tips.of_addtool(button, "tip", tool_flags::watches_mouse);
    tips.of_updatetoolrect(button, id, {0, 0, 40, 23});
    move_to(inside);
    ASSERT_TRUE(tip_appears());
    move_to({50, 10});
    EXPECT_FALSE(tips.of_isvisible());

    move_to(inside);
    ASSERT_TRUE(tip_appears());
    press();
    EXPECT_FALSE(tips.of_isvisible());
    release();
}

TEST_F(tooltips, a_tracking_tip_goes_where_it_is_told_and_stays_on_the_screen)
{
    const int id = tips.of_addtool(button, "tip");
    tips.of_trackposition(200, 300);
    tips.of_trackactivate(button, id, true);
    tips.of_relaymousemove(button, outside);
    EXPECT_TRUE(tips.of_isvisible());
    EXPECT_EQ(tip()->geometry().topLeft(), QPoint(200, 300));

    const QRect screen = dialog.screen()->geometry();
    tips.of_trackposition(screen.right(), screen.bottom());
    EXPECT_TRUE(screen.contains(tip()->geometry()));
    EXPECT_GT(tip()->y(), 300);
}

TEST_F(tooltips, a_shown_tip_ends_with_its_tracking_its_text_its_tool_or_its_control)
{
    const std::function<void(int)> endings[]{
        [&](int id) { tips.of_trackactivate(button, id, false); },
        [&](int id) { tips.of_settiptext(button, id, ""); },
        [&](int id) { tips.of_removetool(button, id); },
        [&](int) { delete button; },
    };
    for (const auto& end : endings) {
        const int id = tips.of_addtool(button, "tip");
        tips.of_trackactivate(button, id, true);
        tips.of_removetool(edit, id);
        EXPECT_TRUE(tips.of_isvisible());
        end(id);
        EXPECT_FALSE(tips.of_isvisible());
    }
}

TEST_F(tooltips, width_title_font_and_colour_change_a_shown_tip)
{
    tips.of_trackactivate(button, tips.of_addtool(button, "one two three four five six seven eight"), true);
    int height = tip()->height();
    const auto grew = [&] { return std::exchange(height, tip()->height()) < tip()->height(); };

    tips.of_setmaxtipwidth(320); // 70 pixels
    EXPECT_TRUE(grew());
    EXPECT_LE(tip()->width(), 80);
    tips.of_settitle(tip_icon::information, "提示");
    EXPECT_TRUE(grew());
    tips.of_setfont(QFont(tip()->font().family(), 30));
    EXPECT_TRUE(grew());
    tips.of_settipbkcolor(Qt::cyan);
    EXPECT_EQ(test::extent_of(Qt::cyan, tip()->grab().toImage()), tip()->rect().adjusted(1, 1, -1, -1));
}

} // namespace
} // namespace smsbot
