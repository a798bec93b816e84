#include "app/services/gnv_gvar.h"
#include "controls/grid/uo_dw.h"
#include "support/goods.h"
#include "support/grid_window.h"

#include <QComboBox>
#include <QToolTip>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using grids = test::goods;
using window = test::grid_window<uo_dw>;

QString described(const datastore& grid, const QString& object, const QString& attributes)
{
    QStringList answers;
    for (const QString& attribute : attributes.split(u' '))
        answers << grid.Describe(object + u'.' + attribute);
    return answers.join(u'|');
}

// Near the right end of a cell, where no text is.
QColor color_in(const window& w, int row, int lane)
{
    const QRect cell = w.cell(row, lane);
    return w.table().viewport()->grab().toImage().pixelColor(cell.right(), cell.center().y());
}

bool shows_color(QWidget& widget, QColor color)
{
    const QImage image = widget.grab().toImage();
    for (int i = 0; i < image.width() * image.height(); ++i) {
        const QColor pixel = image.pixelColor(i % image.width(), i / image.width());
        // Small print has few pixels of its pure colour.
        if (qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green()) +
                qAbs(pixel.blue() - color.blue()) <
            30)
            return true;
    }
    return false;
}

TEST_F(grids, list_their_objects_and_can_be_set_up_again_for_another_data_object)
{
    const data_object mixed(
        {.name = "mixed", .columns = {{.name = "Name", .title = "名"}, {.name = "my_SPACE_name"}}});
    uo_dw grid;
    grid.of_set_grid_style();
    EXPECT_EQ(grid.ii_object_count, 0);

    grid.SetDataObject("mixed");
    grid.of_show_row_number(true);
    grid.of_init_objects();
    EXPECT_THAT(grid.is_objects, ElementsAre("name", "name_t"));
    EXPECT_EQ(grid.ii_object_count, 2);
    EXPECT_EQ(grid.Describe("DataWindow.Row.Resize"), "1");
    EXPECT_EQ(uo_dw("goods_form").Describe("DataWindow.Row.Resize"), "0");
}

TEST_F(grids, format_columns_by_type_and_tag)
{
    const std::pair<dw_column, QString> cases[] = {
        {{.type = dw_type::decimal, .tag = "Money"}, "1|#,##0.00 |#,##0.00 |?|16|0"},
        {{.type = dw_type::number}, "1|#,##0.## |#,##0.## |?|16|0"},
        {{.type = dw_type::number, .edit = dw_edit::list}, "1|#,##0.## |?|?|0|16"},
        {{.type = dw_type::decimal, .tag = "money percent"}, "1|?|0.00% |?|0|0"},
        {{.type = dw_type::decimal, .tag = "points money"}, "1|?|?|?|0|0"},
        {{.type = dw_type::whole, .tag = "money"}, "0|?|?|?|0|0"},
        {{.type = dw_type::date, .align = dw_align::right}, "0|yyyy-mm-dd|yyyy-mm-dd|yyyy-mm-dd|0|0"},
        {{.type = dw_type::date, .align = dw_align::right, .tag = "int"}, "1|?|?|?|0|0"},
        {{.type = dw_type::date_time}, "0|?|?|?|0|0"},
    };
    for (auto [column, expected] : cases) {
        column.name = "c";
        const data_object one({.name = "one", .columns = {column}});
        EXPECT_EQ(
            described(uo_dw("one"), "c", "alignment format edit.format editmask.mask edit.limit ddlb.limit"),
            expected);
    }

    gnv_gvar->is_date_format = "dd/mm/yyyy";
    uo_dw grid("goods");
    retrieve(grid);
    EXPECT_EQ(shown(grid, "price", 1), "1,200.5 ");
    EXPECT_EQ(shown(grid, "made", 1), "01/03/2024");
    grid.Modify("made.TabSequence=1 price.Edit.Format='0.00% '");
    EXPECT_EQ(grid.edit_text(2), "120050.00%");
    grid.SetColumn("made");
    grid.SetText("02/04/2025");
    grid.AcceptText();
    EXPECT_EQ(grid.GetItemString(1, "made"), "2025-04-02");
}

TEST_F(grids, wear_each_look)
{
    const QColor current(202, 224, 240);
    const QColor tip = QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase);
    const struct {
        void (uo_dw::*apply)();
        int header_pixels;
        QColor header, current_row, editable_cell, read_only_cell;
        QString title_text, title_column;
    } looks[] = {
        {&uo_dw::of_set_grid_style,
         17,
         {224, 224, 224},
         current,
         {254, 248, 226},
         {254, 248, 226},
         "8388608|10|60",
         "10|60|20"},
        {&uo_dw::of_set_grid_style_a, 20, {224, 224, 224}, tip, tip, {242, 242, 242}, "0|10|80", "0|76|20"},
        {&uo_dw::of_set_grid_style_b,
         18,
         {255, 255, 128},
         current,
         Qt::white,
         Qt::white,
         "8388608|10|68",
         "3|68|0"},
        {&uo_dw::of_set_grid_style_c,
         17,
         {224, 224, 224},
         current,
         {255, 251, 240},
         {255, 251, 240},
         "8388608|10|72",
         "10|60|20"},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(&look - looks);
        window w("goods");
        (w.dw.*look.apply)();
        retrieve(w.dw);
        w.dw.SetRow(2);

        QWidget& header = *w.table().horizontalHeader()->viewport();
        EXPECT_EQ(header.height(), look.header_pixels);
        EXPECT_EQ(header.grab().toImage().pixelColor(1, 1), look.header);
        EXPECT_EQ(header.cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(w.table().rowHeight(0), 20);
        EXPECT_EQ(color_in(w, 2, 2), look.current_row);
        EXPECT_EQ(color_in(w, 1, 2), look.editable_cell);
        EXPECT_EQ(color_in(w, 3, 4), look.read_only_cell);
        EXPECT_EQ(described(w.dw, "title_t", "color y height"), look.title_text);
        EXPECT_EQ(described(w.dw, "title", "y height tabsequence"), look.title_column);
    }

    uo_dw graph("goods");
    graph.Modify("DataWindow.Processing=3");
    graph.of_set_grid_style();
    EXPECT_EQ(described(graph, "DataWindow", "color detail.color"),
              described(uo_dw("goods"), "DataWindow", "color detail.color"));
}

TEST_F(grids, number_their_rows_in_a_lane_of_its_own)
{
    window w("goods");
    retrieve(w.dw);
    const QAbstractItemModel& model = *w.table().model();
    w.dw.of_show_row_number(true);
    w.dw.of_show_row_number(true);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "行号");
    EXPECT_EQ(model.index(2, 0).data().toString(), "3");
    EXPECT_EQ(model.index(2, 1).data().toString(), "bun");

    const int narrow = w.cell(1, 0).width();
    while (w.dw.RowCount() < 10'000)
        w.dw.InsertRow();
    EXPECT_GT(w.cell(1, 0).width(), narrow);

    w.dw.of_show_row_number(false);
    gnv_gvar->ib_show_row_no = false;
    w.dw.of_show_row_number(true);
    EXPECT_EQ(model.index(2, 0).data().toString(), "bun");
}

TEST_F(grids, stripe_the_visible_columns_and_collapse_those_that_an_expression_hides)
{
    window w("goods");
    retrieve(w.dw);
    w.dw.Modify("price.visible=0 made.visible='1\t0'");
    w.dw.of_stripe_columns();
    EXPECT_EQ(color_in(w, 2, 0), QColor(166, 202, 240));
    EXPECT_EQ(color_in(w, 2, 1), QColor(192, 220, 192));

    EXPECT_EQ(w.dw.of_collapse_hidden_columns(), "");
    EXPECT_EQ(w.table().model()->headerData(3, Qt::Horizontal).toString(), "登记时间");
    w.dw.Modify("destroy made_t");
    EXPECT_NE(w.dw.of_collapse_hidden_columns(), "");
}

TEST_F(grids, lay_a_short_message_over_the_rows)
{
    window w("goods");
    w.dw.setFixedSize(350, 250);
    const std::tuple<QString, QString, QString, QColor> cases[] = {
        {"  abcdefgh", "2", "abcd", {0, 128, 64}},
        {"a已经审核", "3", "a已经", {64, 64, 255}},
        {"'~\t\"%1", "", "'~\t\"%1", {255, 128, 128}},
    };
    for (const auto& [text, scheme, cut, color] : cases) {
        w.dw.of_show_mask(true, text, scheme);
        EXPECT_EQ(described(w.dw, "rx_mask", "text x y"), cut + "|300|160");
        EXPECT_TRUE(shows_color(w.dw, color));
        w.dw.of_show_mask(false);
        EXPECT_EQ(described(w.dw, "rx_mask", "x") + described(w.dw, "rx_mask_band", "x"), "!!");
    }
}

TEST_F(grids, sort_up_and_down_by_a_header_and_mark_it)
{
    window w("goods");
    w.dw.of_show_row_number(true);
    w.dw.ue_sort_click("title_t", 0);
    retrieve(w.dw);
    w.dw.ue_sort_click("RX_NO_T", 0);
    w.dw.ue_sort_click("datawindow", 0);
    w.dw.ue_sort_click("title", 1);
    EXPECT_EQ(w.dw.is_sort_dir, "");

    w.dw.ue_sort_click("title_t", 0);
    EXPECT_THAT(titles(w.dw), ElementsAre("bun", "tea", "米"));
    EXPECT_EQ(shown(w.dw, "rx_sort_a", 0), "▲");
    EXPECT_TRUE(shows_color(*w.table().horizontalHeader(), Qt::magenta));
    w.dw.ue_sort_click("price_t", 0);
    EXPECT_THAT(titles(w.dw), ElementsAre("tea", "米", "bun"));
    EXPECT_EQ(shown(w.dw, "rx_sort_d", 0), "▼");
    EXPECT_EQ(w.dw.Describe("rx_sort_d.x"), w.dw.Describe("price.x"));
    EXPECT_EQ(w.dw.Describe("rx_sort_a.x"), "!");
}

TEST_F(grids, mark_a_sorted_column_whose_name_has_capitals)
{
    const data_object mixed({.name = "mixed_case", .columns = {{.name = "Title", .title = "品名"}}});
    uo_dw grid("mixed_case");
    for (const char* title : {"b", "a"})
        grid.SetItem(grid.InsertRow(), "Title", title);

    grid.ue_sort_click("Title_t", 0);
    EXPECT_EQ(grid.GetItemString(1, "Title"), "a");
    EXPECT_EQ(shown(grid, "rx_sort_a", 0), "▲");
}

TEST_F(grids, bind_and_style_their_drop_down_children)
{
    const data_object kinds(
        {.name = "kinds", .select = "test_kinds", .columns = {{.name = "code"}, {.name = "caption"}}});
    const data_object parent({.name = "parent",
                              .columns = {{.name = "kind",
                                           .title = "类别",
                                           .edit = dw_edit::child_list,
                                           .editable = true,
                                           .child = "kinds"}}});
    window w("parent");
    w.dw.of_init_dddw();
    ASSERT_EQ(w.dw.GetChild("kind")->Retrieve(), 2);
    w.dw.SetItem(w.dw.InsertRow(), "kind", "d");

    const auto* list = w.dw.findChild<QComboBox*>();
    EXPECT_EQ(list->currentText(), "饮料");
    EXPECT_EQ(list->itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 224));
}

TEST_F(grids, keep_the_last_select_whatever_quotes_it_holds)
{
    uo_dw grid("goods");
    retrieve(grid);
    retrieve(grid);
    grid.DeleteRow(1);
    ASSERT_TRUE(grid.Update());
    EXPECT_EQ(grid.Describe("t_sql.text"), statement_text(sql_dialect::sqlite, "test_goods"));
}

TEST_F(grids, apply_the_typed_text_on_a_plain_escape_only)
{
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        window w("goods");
        retrieve(w.dw);
        w.retype("new");
        w.press(Qt::Key_Escape, modifier);
        EXPECT_EQ(w.dw.GetItemString(1, "title"), modifier == Qt::NoModifier ? "new" : "tea");
    }
}

TEST_F(grids, explain_database_errors)
{
    uo_dw grid("goods");
    retrieve(grid);
    for (const nullable_text& title : {nullable_text("tea"), nullable_text()}) {
        grid.SetItem(3, "title", title);
        EXPECT_FALSE(grid.Update());
    }
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("第［3］行[编码]的值不能重复，或在数据库中有重复的项。", "[品名]的值不能为空！"));
    EXPECT_EQ(uo_dw::of_get_key_caption("T_RM_VIP_INFO"), "卡号");

    const std::tuple<int, QString, QString> cases[] = {
        {515, "column 'id', table 'goods'", "[id]的值不能为空！"},
        {-195, "rule 'ck_t_goods', column 'price'", "[价格]的值不能为空！"},
        {-209, "no quotes", "增加[!]的值时发生错误！"},
        {8115, "", "输入的数据值超过数据范围或不能转化数据类型！"},
        {547, "100%1", "错误代码：547\n错误信息：100%1"},
    };
    for (const auto& [code, text, message] : cases) {
        EXPECT_EQ(grid.dberror(code, text, {}, dw_buffer::primary, 1), 1);
        EXPECT_THAT(boxes.take_texts(), ElementsAre(message));
    }

    grid.SetDataObject("goods");
    EXPECT_EQ(grid.Retrieve({{"first", 1}}), -1);
    EXPECT_EQ(grid.Retrieve({{"first", 1}}), 3) << "bound to SQLCA again";
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
}

TEST_F(grids, explain_rejected_input_and_ignore_a_failed_access)
{
    uo_dw grid("goods");
    retrieve(grid);
    grid.Modify("added.TabSequence=1 id.TabSequence=2 id.visible=1");
    for (const char* column : {"price", "added", "id", "kind"}) {
        ASSERT_TRUE(grid.SetColumn(column));
        grid.SetText("wrong");
        EXPECT_EQ(grid.AcceptText(), column == std::string_view("kind")) << column;
        grid.discard_text();
    }
    EXPECT_EQ(grid.ModifiedCount(), 0);
    EXPECT_EQ(grid.GetItemString(9, "title"), std::nullopt);
    auto action = dw_error_action::fail;
    grid.error(80, {}, action);
    EXPECT_THAT(
        boxes.take_texts(),
        ElementsAre(
            "[price] "
            "输入的数值的格式或范围不对！\n请按系统要求的正确的数字格式或数值范围输入，或按Esc键取消！",
            "[added] 输入的日期格式错误！\n请按系统要求输入正确的日期格式，或按Esc键取消输入！",
            "服务器与客户端连接失败或中断"));
}

TEST_F(grids, show_a_text_that_its_column_cuts_short_whole_in_a_tip)
{
    const data_object notes({.name = "notes", .columns = {{.name = "note", .title = "备注", .width = 300}}});
    const data_object remarks(
        {.name = "remarks", .columns = {{.name = "note", .title = "说明", .width = 300}}});
    const QString long_text = "这一条备注比它的列宽得多，只能看到开头的几个字";
    window w("notes");

    const auto tip_over = [&](int row) {
        const QPoint place = w.cell(row, 0).center();
        QHelpEvent help(QEvent::ToolTip, place, w.table().viewport()->mapToGlobal(place));
        QApplication::sendEvent(w.table().viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const auto shows_the_long_text_only = [&] {
        for (const QString& note : {long_text, QString("短")})
            w.dw.SetItem(w.dw.InsertRow(), "note", note);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.table().isVisible() && !w.cell(2, 0).isEmpty(); }));
        EXPECT_TRUE(tip_over(1).contains(long_text));
        tip_over(2);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    };
    shows_the_long_text_only();
    // Another data object brings another view.
    w.dw.SetDataObject("remarks");
    shows_the_long_text_only();
}

} // namespace
} // namespace smsbot
