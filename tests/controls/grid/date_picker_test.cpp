#include "controls/grid/uo_comctl_datetime.h"
#include "support/printers.h"
#include "support/seams.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <span>

namespace smsbot {
namespace {

QDateTime at(const QString& text)
{
    return parse_date_time(text);
}

struct date_picker : testing::Test {
    test::stopped_clock clock;
    uo_comctl_datetime picker;
    nvo_comctl_datetime& wrapper = picker.of_getpicker();
    QDateTimeEdit* editor = picker.findChild<QDateTimeEdit*>();

    void SetUp() override
    {
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    }

    QString shown() const
    {
        return editor->findChild<QLineEdit*>()->isVisible() ? editor->text() : QString();
    }

    QCalendarWidget* drop_down()
    {
        QTest::mouseClick(editor, Qt::LeftButton, {}, {editor->width() - 8, editor->height() / 2});
        return editor->calendarWidget();
    }
};

TEST_F(date_picker, starts_today_and_takes_a_typed_or_a_picked_date)
{
    EXPECT_EQ(shown(), QString("2024-05-20"));
    EXPECT_EQ(picker.of_getdatetime(), clock.now);

    picker.setFocus();
    editor->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(QApplication::focusWidget(), "20231107");
    EXPECT_EQ(picker.of_getdatetime(), at("2023-11-07 12:00:00"));

    QCalendarWidget* calendar = drop_down();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(calendar->findChild<QTableView*>(), key);
    EXPECT_EQ(picker.of_getdatetime(), at("2023-11-08 12:00:00"));
}

TEST_F(date_picker, holds_whole_seconds_or_no_date)
{
    const QDateTime value = at("2020-02-29 13:45:30");
    EXPECT_TRUE(picker.of_setdatetime({}));
    EXPECT_TRUE(picker.of_getdatetime().isNull());
    EXPECT_EQ(shown(), QString());

    EXPECT_TRUE(picker.of_setdatetime(value.addMSecs(250)));
    EXPECT_EQ(picker.of_getdatetime(), value);
    EXPECT_EQ(shown(), QString("2020-02-29"));

    QTest::keyClick(picker.findChild<QCheckBox*>(), Qt::Key_Space);
    EXPECT_TRUE(picker.of_getdatetime().isNull());
}

TEST_F(date_picker, reports_each_kind_of_range_and_pulls_the_value_into_it)
{
    const QDateTime early = at("2024-06-01 08:00:00"), late = at("2024-06-30 18:00:00");
    const struct {
        QDateTime lower, upper;
        int answer;
        QDateTime value;
    } cases[]{{late, {}, 1, late}, {{}, early, 2, early}, {early, late, 3, early}, {{}, {}, 0, early}};
    for (const auto& expected : cases) {
        EXPECT_TRUE(wrapper.of_setrange(expected.lower, expected.upper));
        QDateTime lower = clock.now, upper = clock.now;
        EXPECT_EQ(wrapper.of_getrange(lower, upper), expected.answer);
        EXPECT_EQ(lower, expected.lower);
        EXPECT_EQ(upper, expected.upper);
        EXPECT_EQ(picker.of_getdatetime(), expected.value);
    }

    wrapper.of_setrange(early, late);
    EXPECT_FALSE(wrapper.of_setrange(late, early));
    EXPECT_FALSE(picker.of_setdatetime(late.addSecs(1)));
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(picker.of_getdatetime(), early);
}

TEST_F(date_picker, a_format_changes_the_text_but_neither_the_value_nor_the_range)
{
    const struct {
        QString format;
        bool accepted;
        QString shown;
    } cases[]{{"yyyy年M月d日 dddd", true, "2024年5月20日 星期一"},
              {"HH:mm", true, "12:00"},
              {"无", false, "12:00"},
              {"", true, "2024-05-20"}};
    for (const auto& expected : cases) {
        EXPECT_EQ(picker.of_setformat(expected.format), expected.accepted);
        EXPECT_EQ(shown(), expected.shown);
        EXPECT_EQ(picker.of_getdatetime(), clock.now);
    }
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(picker.of_getdatetime(), clock.now.addYears(1));
}

TEST_F(date_picker, every_calendar_colour_is_drawn)
{
    const QColor colours[]{Qt::yellow, Qt::red, Qt::darkGreen, Qt::cyan, Qt::green, Qt::magenta};
    QFont unsmoothed;
    unsmoothed.setStyleStrategy(QFont::NoAntialias);
    editor->calendarWidget()->setFont(unsmoothed);
    for (int part = 0; part < 6; ++part)
        EXPECT_TRUE(wrapper.of_setmccolor(calendar_colour(part), colours[part]));

    const QImage image = drop_down()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::span pixels(reinterpret_cast<const QRgb*>(image.bits()),
                           std::size_t(image.width()) * image.height());
    for (int part = 0; part < 6; ++part) {
        EXPECT_EQ(wrapper.of_getmccolor(calendar_colour(part)), colours[part]);
        EXPECT_NE(std::ranges::find(pixels, colours[part].rgb()), pixels.end()) << part;
    }
    EXPECT_FALSE(wrapper.of_setmccolor(calendar_colour(6), Qt::black));
    EXPECT_FALSE(wrapper.of_getmccolor(calendar_colour(-1)).isValid());
}

TEST_F(date_picker, attaching_destroys_only_a_different_picker)
{
    const QPointer first = wrapper.of_gethandle();
    wrapper.of_attach(first);
    wrapper.of_attach(nullptr);
    EXPECT_EQ(wrapper.of_create(&picker, picker_style::plain, {}), first);
    ASSERT_TRUE(first);

    nvo_comctl_datetime other;
    EXPECT_EQ(other.of_create(nullptr, picker_style::plain, {}), nullptr);
    auto* second = other.of_create(&picker, picker_style::optional_date, {1, 2, 150, 24});
    EXPECT_EQ(second->geometry(), QRect(1, 2, 150, 24));
    EXPECT_TRUE(second->findChild<QCheckBox*>()->isVisible());
    wrapper.of_attach(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(wrapper.of_gethandle(), second);
}

TEST_F(date_picker, without_a_picker_every_operation_says_so)
{
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_EQ(wrapper.of_gethandle(), nullptr);
    EXPECT_TRUE(picker.of_getdatetime().isNull());
    EXPECT_FALSE(picker.of_setdatetime(clock.now));
    EXPECT_FALSE(picker.of_setformat("yyyy"));
    EXPECT_FALSE(wrapper.of_setrange({}, {}));
    EXPECT_FALSE(wrapper.of_setmccolor(calendar_colour::text, Qt::red));
    EXPECT_FALSE(wrapper.of_getmccolor(calendar_colour::text).isValid());

    QDateTime lower = clock.now, upper = clock.now;
    EXPECT_EQ(wrapper.of_getrange(lower, upper), -1);
    EXPECT_TRUE(lower.isNull() && upper.isNull());
}

} // namespace
} // namespace smsbot
