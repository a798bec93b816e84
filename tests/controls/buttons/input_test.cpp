#include "controls/buttons/button_window.h"

namespace smsbot {
namespace {

using button_input = test::button_window;

struct paint_counter : QObject {
    int paints = 0;

    explicit paint_counter(QWidget* widget) { widget->installEventFilter(this); }

    int take()
    {
        QCoreApplication::processEvents();
        return std::exchange(paints, 0);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// As a keyboard under X11 repeats: a release, then a press.
void repeat_key(QWidget* widget, Qt::Key key)
{
    for (const bool press : {false, true})
        QTest::simulateEvent(widget, press, key, {}, {}, true);
}

TEST_F(button_input, a_click_takes_the_focus_and_is_reported_after_the_release)
{
    // Given to the widget itself, input runs no event loop.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(take_clicks(), 1);

    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(button_input, a_double_click_and_clicks_that_pile_up_count_once)
{
    QTest::mouseDClick(window(), Qt::LeftButton, {}, button->pos() + inside);
    EXPECT_EQ(take_clicks(), 1);

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(button_input, leaving_cancels_a_press_for_good_and_the_edge_follows_a_resize)
{
    const auto drag_over = [&](QPoint point) {
        press();
        move_to(point);
        move_to(inside);
        release();
        return take_clicks();
    };
    EXPECT_EQ(drag_over({74, 10}), 1);
    EXPECT_EQ(drag_over({75, 10}), 0);
    button->resize(100, 23);
    EXPECT_EQ(drag_over({75, 10}), 1);
}

TEST_F(button_input, a_posted_click_is_dropped_when_the_button_is_disabled_or_destroyed)
{
    QTest::mouseClick(button, Qt::LeftButton);
    dialog.setEnabled(false);
    EXPECT_EQ(take_clicks(), 0);

    dialog.setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    delete button;
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(button_input, a_click_handler_may_destroy_the_button)
{
    QObject::connect(button, &QPushButton::clicked, [this] { delete button; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(button_input, space_and_enter_click_on_release_however_long_they_are_held)
{
    button->setFocus();
    paint_counter counter(button);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyPress(window(), key);
        EXPECT_GT(counter.take(), 0);
        repeat_key(button, key);
        EXPECT_EQ(counter.take(), 0);
        EXPECT_EQ(take_clicks(), 0);
        QTest::keyRelease(window(), key);
        EXPECT_EQ(take_clicks(), 1);
    }
}

TEST_F(button_input, a_key_press_ends_with_any_release_or_with_the_focus)
{
    button->setFocus();
    QTest::keyPress(window(), Qt::Key_Space);
    QTest::keyClick(window(), Qt::Key_A);
    EXPECT_EQ(take_clicks(), 1);
    QTest::keyRelease(window(), Qt::Key_Space);
    EXPECT_EQ(take_clicks(), 0);

    QTest::keyPress(window(), Qt::Key_Space);
    edit->setFocus();
    QTest::keyRelease(window(), Qt::Key_Space);
    button->setFocus();
    QTest::keyClick(window(), Qt::Key_A);
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(button_input, a_dialog_keeps_its_enter_tab_and_escape)
{
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_FALSE(button->isDefault());
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(take_clicks(), 0);

    button->setDefault(true);
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_EQ(take_clicks(), 1);

    button->setFocus();
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(button_input, only_entering_and_leaving_repaint_a_button_under_the_mouse)
{
    paint_counter counter(button);
    move_to(inside);
    EXPECT_GT(counter.take(), 0);
    move_to(inside + QPoint(5, 5));
    EXPECT_EQ(counter.take(), 0);
    move_to(outside);
    EXPECT_GT(counter.take(), 0);
    EXPECT_EQ(counter.take(), 0);
}

TEST_F(button_input, registering_focuses_only_an_enabled_default_button)
{
    for (const auto& [is_default, enabled] : {std::pair{false, true}, {true, false}, {true, true}}) {
        button->setDefault(is_default);
        button->setEnabled(enabled);
        button->of_setstyle(button_style::xp);
        EXPECT_EQ(button->hasFocus(), is_default && enabled);
    }
}

TEST_F(button_input, without_a_service_it_is_a_standard_button)
{
    button->of_setstyle(button_style::plain);
    QPushButton standard(&dialog);
    standard.setAutoDefault(false);
    standard.resize(button->size());
    EXPECT_EQ(picture(), standard.grab().toImage());
    EXPECT_TRUE(button->mask().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace smsbot
