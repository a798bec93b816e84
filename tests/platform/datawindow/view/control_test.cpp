#include "support/goods.h"
#include "support/grid_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace smsbot {
namespace {

using testing::ElementsAre;
using control = test::goods;
using window = test::grid_window<datawindow_control>;

enum lane { title, price, kind, chosen, made };

TEST_F(control, grid_follows_clicks_and_keys_and_tells_of_them)
{
    window w("goods");
    w.dw.Modify("DataWindow.ReadOnly=yes");
    QStringList events;
    const auto log = [&](const QString& what) {
        return [&events, what](int row, const QString& object) {
            events << what + QString::number(row) + object;
        };
    };
    QObject::connect(&w.dw, &datawindow_control::rowfocuschanged, [&](int row) { log("row ")(row, ""); });
    QObject::connect(&w.dw, &datawindow_control::clicked, log("click "));
    QObject::connect(&w.dw, &datawindow_control::doubleclicked, log("double "));

    retrieve(w.dw);
    w.click(2, chosen);
    w.press(Qt::Key_Space);
    EXPECT_EQ(w.dw.GetItemString(2, "chosen"), "1");
    w.press(Qt::Key_PageDown);
    w.press(Qt::Key_Down);
    QTest::mouseDClick(w.table().viewport(), Qt::LeftButton, {}, w.cell(3, made).center());
    QTest::mouseClick(w.table().horizontalHeader()->viewport(), Qt::LeftButton, {}, {20, 5});
    w.dw.DeleteRow(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.table().model()->rowCount() == 2; }));
    w.dw.Reset();
    w.press(Qt::Key_Down);
    EXPECT_THAT(events, ElementsAre("row 1", "row 2", "click 2chosen", "row 3", "double 3made",
                                    "click 0title_t", "row 2", "row 0"));
}

TEST_F(control, check_box_toggles_with_one_click_or_space)
{
    window w("goods");
    w.dw.Modify("title.TabSequence=0 price.TabSequence=0 kind.TabSequence=0");
    retrieve(w.dw);
    w.click(3, chosen);
    w.click(2, title);
    EXPECT_EQ(w.dw.GetItemString(3, "chosen"), "1");
    EXPECT_EQ(w.dw.GetItemString(2, "chosen"), "1");
    const QImage ticked = w.table().viewport()->grab(w.cell(2, chosen)).toImage();
    w.press(Qt::Key_Space);
    EXPECT_EQ(w.dw.GetItemString(2, "chosen"), "0");
    EXPECT_NE(w.table().viewport()->grab(w.cell(2, chosen)).toImage(), ticked);
}

TEST_F(control, is_edited_from_the_keyboard_in_either_style)
{
    for (const char* name : {"goods", "goods_form"}) {
        SCOPED_TRACE(name);
        // Loaded late, which must not cost the control its place in the tab order.
        window w("");
        w.dw.SetDataObject(name);
        retrieve(w.dw);
        w.before.setFocus();
        w.press(Qt::Key_Tab);
        w.retype("oolong tea");
        w.press(Qt::Key_Tab);
        w.retype("dear");
        w.press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.focusWidget()->objectName() == "price"; }));
        w.retype("3.50");
        w.press(Qt::Key_Tab);
        w.press(Qt::Key_Up);
        w.press(Qt::Key_Tab);
        w.press(Qt::Key_Space);
        w.press(Qt::Key_Tab);
        EXPECT_TRUE(w.after.hasFocus());
        EXPECT_THAT((std::array{w.dw.GetItemString(1, 2), w.dw.GetItemString(1, 3), w.dw.GetItemString(1, 4),
                                w.dw.GetItemString(1, 5)}),
                    ElementsAre("oolong", "3.5", "f", "1"));

        w.dw.SetColumn("title");
        w.dw.setFocus();
        w.press(Qt::Key_Backtab);
        EXPECT_TRUE(w.before.hasFocus());
        w.dw.setFocus();
        w.retype("lost");
        w.press(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        w.dw.AcceptText();
        EXPECT_EQ(w.dw.GetItemString(1, "title"), "oolong");
    }
}

TEST_F(control, form_limits_a_long_text_but_never_cuts_a_stored_one)
{
    dw_definition definition = test::goods_definition("notes", dw_style::free_form);
    definition.columns[1].edit = dw_edit::multi_line;
    const data_object notes(definition);
    till.run("UPDATE goods SET title = 'far too' || char(13, 10) || 'long' WHERE id = 2");
    window w("notes");
    retrieve(w.dw);
    const auto* text = w.dw.findChild<QPlainTextEdit*>("title");
    EXPECT_EQ(w.dw.findChild<QLabel*>("title_t")->text(), "品名:");
    EXPECT_FALSE(w.dw.findChild<QLineEdit*>("id")->isVisible());

    w.type("12345");
    w.dw.SetRow(2);
    EXPECT_EQ(w.dw.GetItemString(1, "title"), "123tea");
    EXPECT_EQ(text->toPlainText(), "far too\nlong");
    w.dw.AcceptText();
    EXPECT_EQ(w.dw.ModifiedCount(), 1);
    w.press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(control, grid_fills_its_width_and_keeps_the_sizes_that_are_dragged)
{
    window w("goods");
    w.dw.Modify("DataWindow.Row.Resize=1");
    retrieve(w.dw);
    QHeaderView& header = *w.table().horizontalHeader();
    EXPECT_EQ(header.length(), w.table().viewport()->width());
    EXPECT_FALSE(w.table().horizontalScrollBar()->isVisible());

    const auto drag = [](QWidget* widget, QPoint from, QPoint by) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, from + by);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
    };
    const QSize size = w.cell(1, price).size();
    drag(header.viewport(), {w.cell(1, price).right(), 5}, {300, 0});
    drag(w.table().viewport(), w.cell(1, title).bottomLeft(), {0, 10});
    retrieve(w.dw);
    w.dw.Modify("title.color=255");
    EXPECT_EQ(w.cell(1, price).size(), size + QSize(300, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.table().horizontalScrollBar()->isVisible(); }));
}

TEST_F(control, grid_paints_only_the_rows_in_sight)
{
    struct counting_control : datawindow_control {
        using datawindow_control::datawindow_control;
        dw_value column_value(int row, int index) const override
        {
            rows_read.insert(row);
            return datawindow_control::column_value(row, index);
        }
        mutable QSet<int> rows_read;
    };
    till.run("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
             "INSERT INTO goods (id, title) SELECT i, i FROM n");
    test::grid_window<counting_control> w("goods");
    ASSERT_EQ(retrieve(w.dw), 100'000);
    w.dw.ScrollToRow(100'000);
    w.dw.grab();
    EXPECT_TRUE(w.dw.rows_read.contains(100'000));
    EXPECT_LT(w.dw.rows_read.size(), 50);
}

} // namespace
} // namespace smsbot
