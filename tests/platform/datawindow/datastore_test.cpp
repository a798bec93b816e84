#include "app/services/sqlca.h"
#include "platform/runtime/script_error.h"
#include "support/goods.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using datastores = test::goods;

struct watched_store : datastore {
    watched_store() : datastore("goods") {}

    void sqlpreview(dw_statement type, const QString& statement, dw_buffer, int) override
    {
        if (type != dw_statement::select)
            writes << statement;
    }

    int dberror(int code, const QString&, const QString&, dw_buffer, int row) override
    {
        failures << QString("%1 in row %2").arg(code).arg(row);
        return 1;
    }

    QStringList writes;
    QStringList failures;
};

TEST_F(datastores, retrieve_typed_items_and_refuse_bad_access)
{
    datastore store("goods");
    store.SetTransObject(SQLCA);
    EXPECT_EQ(store.Retrieve({{"first", 3}}), 1);
    ASSERT_EQ(retrieve(store), 3);

    EXPECT_EQ(store.GetItemString(2, 2), "米");
    EXPECT_EQ(store.GetItemNumber(1, "Price"), decimal::parse(u"1200.5"));
    EXPECT_EQ(store.GetItemString(3, "price"), std::nullopt);
    EXPECT_EQ(store.GetItemDateTime(1, "added"), QDateTime({2024, 5, 20}, {8, 30}));
    EXPECT_EQ(shown(store, "kind", 1), "饮料");

    EXPECT_THROW(store.GetItemString(4, "title"), script_error);
    EXPECT_THROW(store.GetItemString(1, 8), script_error);
    EXPECT_THROW(store.SetItem(1, "price", "dear"), script_error);
    EXPECT_THROW(store.SetDataObject("unknown"), script_error);
}

TEST_F(datastores, hold_a_time_of_day_without_a_database)
{
    const data_object clock_object(
        {.name = "clock", .columns = {{.name = "time", .type = dw_type::time, .format = "hh:mm"}}});
    datastore store("clock");
    store.SetItem(store.InsertRow(1), "time", QTime(7, 5, 9));
    EXPECT_EQ(store.GetItemString(1, 1), "07:05:09");
    EXPECT_EQ(shown(store, "time", 1), "07:05");
}

TEST_F(datastores, update_writes_only_what_changed_and_learns_the_new_key)
{
    watched_store store;
    retrieve(store);
    store.SetItem(1, "title", "'; --:p0");
    store.SetItem(1, "added", QDateTime({2025, 1, 2}, {3, 4, 5}));
    store.SetItem(2, "price", 10);
    store.SetItem(2, "price", "9.00");
    store.SetItem(2, "chosen", "0");
    store.DeleteRow(3);
    store.SetItem(store.InsertRow(1), "title", "bun");
    store.InsertRow();
    store.DeleteRow(store.InsertRow());
    EXPECT_EQ(store.ModifiedCount(), 2);
    till.run("UPDATE goods SET price = 7 WHERE id = 1");
    till.run("INSERT INTO goods (id, title) VALUES (40, 'other')");

    ASSERT_TRUE(store.Update());
    EXPECT_EQ(store.writes.size(), 3);
    EXPECT_EQ(store.GetItemNumber(1, "id"), 41);
    store.SetItem(1, "price", 2);
    ASSERT_TRUE(store.Update());
    EXPECT_EQ(store.writes.size(), 4);
    SQLCA.commit();
    EXPECT_THAT(
        till.rows("SELECT id, title, price, kind, chosen, added FROM goods WHERE id <> 40"),
        ElementsAre("1|'; --:p0|7|d|0|2025-01-02 03:04:05", "2|米|9|f|1|NULL", "41|bun|2|f|NULL|NULL"));
}

TEST_F(datastores, keep_their_changes_for_another_try_after_a_failure)
{
    watched_store store;
    EXPECT_EQ(store.Retrieve(), -1);
    retrieve(store);
    store.DeleteRow(3);
    store.SetItem(store.InsertRow(1), "title", "new");
    for (const nullable_text& title : {nullable_text("tea"), nullable_text()}) {
        store.SetItem(3, "title", title);
        EXPECT_FALSE(store.Update());
        SQLCA.rollback();
    }
    store.SetItem(3, "title", "rice");
    ASSERT_TRUE(store.Update(false));
    SQLCA.rollback();
    ASSERT_TRUE(store.Update());
    SQLCA.commit();
    EXPECT_THAT(till.rows("SELECT title FROM goods ORDER BY id"), ElementsAre("tea", "rice", "new"));

    till.run("DELETE FROM goods");
    store.SetItem(2, "price", 1);
    EXPECT_FALSE(store.Update());
    SQLCA.disconnect();
    EXPECT_EQ(retrieve(store), -1);
    EXPECT_THAT(store.failures,
                ElementsAre("-1 in row 0", "2627 in row 3", "515 in row 3", "-3 in row 2", "-2 in row 0"));
}

TEST_F(datastores, sort_by_type_and_by_several_keys)
{
    datastore store("goods");
    retrieve(store);
    ASSERT_TRUE(store.SetSort("PRICE  a"));
    store.Sort();
    EXPECT_THAT(titles(store), ElementsAre("bun", "米", "tea"));

    ASSERT_TRUE(store.SetSort("kind D, title"));
    EXPECT_FALSE(store.SetSort("title_t A"));
    EXPECT_FALSE(store.SetSort("title up"));
    retrieve(store);
    EXPECT_THAT(titles(store), ElementsAre("bun", "米", "tea"));
    EXPECT_EQ(store.Describe("DataWindow.Table.Sort"), "kind D, title A");
}

TEST_F(datastores, stay_in_a_cell_whose_text_is_rejected)
{
    datastore store("goods");
    retrieve(store);
    EXPECT_FALSE(store.SetColumn("made"));
    ASSERT_TRUE(store.SetColumn("price"));
    store.SetText("dear");
    EXPECT_FALSE(store.SetRow(2));
    EXPECT_FALSE(store.SetColumn("title"));
    EXPECT_FALSE(store.Update());

    // The text stays with its row when others come and go.
    store.SetText("1,250 %");
    store.InsertRow(1);
    EXPECT_TRUE(store.SetRow(3));
    EXPECT_EQ(store.GetItemString(2, "price"), "12.5");
    store.SetText("5");
    store.DeleteRow(3);
    EXPECT_TRUE(store.AcceptText());
    EXPECT_EQ(store.GetItemString(store.GetRow(), "price"), std::nullopt);
}

} // namespace
} // namespace smsbot
