#pragma once

#include "app/services/sqlca.h"
#include "platform/datawindow/datastore.h"
#include "support/shop.h"

namespace smsbot::test {

inline dw_definition goods_definition(const QString& name, dw_style style = dw_style::grid)
{
    return {
        .name = name,
        .style = style,
        .select = "test_goods",
        .update_table = "goods",
        .key = "id",
        .generated_key = true,
        .columns = {
            {.name = "id", .type = dw_type::whole},
            {.name = "title", .title = "品名:", .editable = true, .limit = 6, .stretch = true},
            {.name = "price", .title = "价格", .type = dw_type::decimal, .editable = true},
            {.name = "kind",
             .title = "类别",
             .edit = dw_edit::list,
             .editable = true,
             .codes = {{"f", "食品"}, {"d", "饮料"}}},
            {.name = "chosen", .title = "选择", .edit = dw_edit::check_box, .editable = true, .saved = false},
            {.name = "made", .title = "生产日期", .type = dw_type::date},
            {.name = "added", .title = "登记时间", .width = 640, .type = dw_type::date_time}}};
}

// A shop with a table of three goods, and the data objects "goods" and "goods_form" on it.
class goods : public shop {
protected:
    goods()
    {
        till.run_script(R"(
            CREATE TABLE goods (id INTEGER PRIMARY KEY, title TEXT NOT NULL UNIQUE, price NUMERIC,
                kind TEXT DEFAULT 'f', chosen TEXT, made TEXT, added TEXT);
            INSERT INTO goods VALUES (1, 'tea', 1200.5, 'd', '0', '2024-03-01', '2024-05-20 08:30:00'),
                (2, '米', 9, 'f', '1', NULL, NULL), (3, 'bun', NULL, 'f', NULL, NULL, NULL);
        )");
    }

    static int retrieve(datastore& store)
    {
        store.SetTransObject(SQLCA);
        return store.Retrieve({{"first", 1}});
    }

    static QString shown(const datastore& store, const QString& object, int row)
    {
        return store.shown_text(*store.Object()->find(object), row);
    }

    static QStringList titles(const datastore& store)
    {
        QStringList result;
        for (int row = 1; row <= store.RowCount(); ++row)
            result << or_empty(store.GetItemString(row, "title"));
        return result;
    }

    const data_object grid_object{goods_definition("goods")};
    const data_object form_object{goods_definition("goods_form", dw_style::free_form)};
};

} // namespace smsbot::test
