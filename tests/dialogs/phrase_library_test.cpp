#include "app/services/sqlca.h"
#include "controls/grid/uo_dw.h"
#include "dialogs/w_ms_comm_used.h"
#include "rig/child_process.h"
#include "support/operator.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;

class phrase_library : public shop {
protected:
    phrase_library()
    {
        till.run("INSERT INTO t_ms_comm_used VALUES (1, '生日', '生日快乐', '祝福类'), (2, '折扣', "
                 "'全场50%', '营销类')");
    }

    static QStringList titles(const QWidget& chooser)
    {
        const auto& list = control<uo_dw>(chooser, "dw_1");
        QStringList result;
        for (int row = 1; row <= list.RowCount(); ++row)
            result << or_empty(list.GetItemString(row, "mess_title"));
        return result;
    }

    QStringList stored() const { return till.rows("SELECT * FROM t_ms_comm_used"); }
};

TEST_F(phrase_library, filters_searches_and_answers_the_chosen_phrase)
{
    const when_open chooser("w_ms_comm_used", [](QWidget& window) {
        select(window, "ddlb_type", "客服类");
        click(window, "cb_ok");
        select(window, "ddlb_type", "祝福类");
        EXPECT_THAT(titles(window), ElementsAre("生日"));
        select(window, "ddlb_type", "全部");
        type(window, "sle_search", "%");
        EXPECT_THAT(titles(window), ElementsAre("折扣"));
        click(window, "cb_ok");
    });
    EXPECT_EQ(w_ms_comm_used().Open(), "折扣/全场50%");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("请选择一条常用短语!"));
}

TEST_F(phrase_library, adds_edits_and_deletes_and_the_editor_s_answer_is_not_the_chooser_s)
{
    const when_open chooser("w_ms_comm_used", [&](QWidget& window) {
        const when_open adding("w_ms_comm_used_edit", [&](QWidget& editor) {
            click(editor, "cb_1");
            type(editor, "mess_title", "新");
            type(editor, "mess_content", "8/8开业");
            click(editor, "cb_1");
            EXPECT_THAT(boxes.take_texts(), ElementsAre("请输入标题！", "内容中不能包含“/”！"));
            type(editor, "mess_content", "开业");
            select(editor, "mess_type", "其他");
            click(editor, "cb_1");
        });
        click(window, "cb_add");

        const when_open editing("w_ms_comm_used_edit", [](QWidget& editor) {
            EXPECT_EQ(text_of(editor, "mess_title"), "新");
            type(editor, "mess_title", "改");
            click(editor, "cb_1");
        });
        click(window, "cb_edit");

        control<uo_dw>(window, "dw_1").SetRow(1);
        click(window, "cb_del");
        EXPECT_THAT(titles(window), ElementsAre("生日", "折扣", "改"));
        boxes.answer = box_answer::yes;
        click(window, "cb_del");
        press_escape(window);
    });
    EXPECT_EQ(w_ms_comm_used().Open(), "");
    EXPECT_THAT(stored(), ElementsAre("2|折扣|全场50%|营销类", "3|改|开业|其他"));
}

TEST_F(phrase_library, a_phrase_that_could_not_be_deleted_stays_in_the_list)
{
    refuse("DELETE", "t_ms_comm_used");
    boxes.answer = box_answer::yes;
    const when_open chooser("w_ms_comm_used", [&](QWidget& window) {
        click(window, "cb_del");
        EXPECT_TRUE(boxes.take_texts().value(1).contains("refused"));
        EXPECT_THAT(titles(window), ElementsAre("生日", "折扣"));
        click(window, "cb_exit");
    });
    w_ms_comm_used().Open();
}

// The only statements that stand in no file, where scripts/check would find them.
TEST_F(phrase_library, the_statements_that_update_generates_are_t_sql)
{
#ifdef _WIN32
    GTEST_SKIP() << "sqlfluff, which parses the statements, is a Linux program";
#endif
    struct recording_store : datastore {
        using datastore::datastore;
        void sqlpreview(dw_statement, const QString& statement, dw_buffer, int) override
        {
            sent << statement;
        }
        QStringList sent;
    } store("dw_ms_comm_used");
    store.SetTransObject(SQLCA);
    store.Retrieve({{"type", ""}, {"pattern", "%"}});
    store.SetItem(store.InsertRow(), "mess_title", "新");
    store.SetItem(2, "mess_content", "改");
    store.DeleteRow(1);
    ASSERT_TRUE(store.Update());
    ASSERT_EQ(store.sent.size(), 4);

    home.write("sent.sql", (store.sent.join(";\n").replace(u':', u'@') + ";\n").toUtf8());
    rig::child_process parser;
    parser.launch("sqlfluff", {"parse", "--dialect", "tsql", "--templater", "raw", home.path("sent.sql")});
    ASSERT_TRUE(parser.waitForFinished(-1));
    EXPECT_EQ(parser.exitCode(), 0) << parser.readAllStandardOutput().toStdString();
}

} // namespace
} // namespace smsbot
