#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "support/goods.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using grid_functions = test::goods;

TEST_F(grid_functions, sort_by_the_detail_field_at_an_x)
{
    datastore store("goods");
    retrieve(store);
    store.Modify("create compute(band=header name=above x=7) create text(name=beside x=7)");
    const int x = store.Describe("title_t.x").toInt();

    EXPECT_EQ(gnv_function->of_dw_sort_by_x(store, x, 0), "title");
    EXPECT_EQ(gnv_function->of_dw_sort_by_x(store, 7, 1), "");
    EXPECT_THAT(titles(store), ElementsAre("米", "tea", "bun"));
    EXPECT_EQ(gnv_function->of_dw_sort_by_x(store, x, 2), "title");
    EXPECT_EQ(store.Describe("datawindow.table.sort"), "");
}

TEST_F(grid_functions, capture_the_objects_over_the_first_records)
{
    const data_object report({.name = "report", .columns = {{.name = "hidden", .align = dw_align::right}}});
    datastore store("report");
    ASSERT_EQ(store.Modify("create text(name=t_print_time text=x alignment=2 font.weight=700 x=1 y=2 width=3 "
                           "height=4) create roundrectangle(name=frame) "
                           "create bitmap(name=logo filename='a.bmp') "
                           "create text(name=sometimes text=y alignment=3 font.weight=800 visible='1\t1')"),
              "");
    const auto summary = [](const std::vector<stru_dwo_property>& records) {
        QStringList lines;
        for (const stru_dwo_property& r : records) {
            lines << QString("%1|%2|%3|%4|%5%6%7")
                         .arg(r.name, r.type, r.text, r.font_face)
                         .arg(r.visible)
                         .arg(r.font_bold)
                         .arg(r.alignment);
        }
        return lines;
    };

    std::vector<stru_dwo_property> records;
    gnv_function->of_get_ds_objects(store, records, false);
    EXPECT_GT(records.at(1).text, "2024-05-20") << "the server's date, not that of the stopped clock";
    EXPECT_THAT((std::array{records[1].x, records[1].y, records[1].width, records[1].height}),
                ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(summary(records).front(), "hidden|column||宋体|002");

    SQLCA.disconnect();
    gnv_function->of_get_dw_objects(store, records, true);
    EXPECT_THAT(summary(records),
                ElementsAre("t_print_time|text|2024-05-20|宋体|111", "logo|bitmap|a.bmp|!|100",
                            "logo|bitmap|a.bmp|!|100", "sometimes|text|y|宋体|000"));
}

} // namespace
} // namespace smsbot
