#include "app/services/sqlca.h"
#include "platform/datawindow/datastore.h"
#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using grid = test::sql_server_shop;

// The phrase editor's form, on the phrase library's table.
const data_object phrase_form({.name = "sql_server_phrase_form",
                               .style = dw_style::free_form,
                               .select = "phrase",
                               .update_table = "t_ms_comm_used",
                               .key = "id",
                               .generated_key = true,
                               .columns = {{.name = "id", .type = dw_type::whole},
                                           {.name = "mess_title", .editable = true, .limit = 50},
                                           {.name = "mess_type", .editable = true},
                                           {.name = "mess_content", .editable = true, .limit = 500}}});

struct watched_store : datastore {
    watched_store() : datastore("sql_server_phrase_form") { SetTransObject(SQLCA); }

    int dberror(int code, const QString&, const QString&, dw_buffer, int row) override
    {
        failures << QString("%1 in row %2").arg(code).arg(row);
        return 1;
    }

    QStringList failures;
};

TEST_F(grid, inserts_learns_the_new_key_updates_and_deletes)
{
    till.run(
        "INSERT INTO t_ms_comm_used (mess_title, mess_content, mess_type) VALUES ('旧', '旧内容', '节日')");
    watched_store form;
    const int row = form.InsertRow();
    form.SetItem(row, "mess_title", "新年");
    form.SetItem(row, "mess_type", "节日");
    form.SetItem(row, "mess_content", "新年快乐'; --:p0");
    ASSERT_TRUE(form.Update()) << form.failures.join(", ").toStdString();
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_EQ(form.GetItemNumber(row, "id"), 2);

    form.SetItem(row, "mess_content", "万事如意");
    ASSERT_TRUE(form.Update());
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_THAT(till.rows("SELECT * FROM t_ms_comm_used"),
                ElementsAre("1|旧|旧内容|节日", "2|新年|万事如意|节日"));

    ASSERT_EQ(form.Retrieve({{"id", 1}}), 1);
    EXPECT_EQ(form.GetItemString(1, "mess_content"), "旧内容");
    form.DeleteRow(1);
    ASSERT_TRUE(form.Update());
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_THAT(till.rows("SELECT id FROM t_ms_comm_used"), ElementsAre("2"));
}

TEST_F(grid, a_title_too_wide_for_its_column_is_refused_by_the_server_and_kept_for_another_try)
{
    watched_store form;
    const int row = form.InsertRow();
    form.SetItem(row, "mess_title", QString(101, u'长'));
    EXPECT_FALSE(form.Update());
    SQLCA.rollback();
    EXPECT_THAT(form.failures, ElementsAre("8152 in row 1"));
    form.SetItem(row, "mess_title", QString(100, u'长'));
    ASSERT_TRUE(form.Update());
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_EQ(till.value("SELECT length(mess_title) FROM t_ms_comm_used"), "100");
}

} // namespace
} // namespace smsbot
