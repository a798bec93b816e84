#include "platform/datawindow/scanner.h"
#include "support/goods.h"

namespace smsbot {
namespace {

using modify = test::goods;

TEST_F(modify, takes_several_loosely_written_commands_and_describe_answers_them)
{
    datastore store("goods");
    const QString awkward = "a'b\"c~d\te\\";
    ASSERT_EQ(store.Modify("TITLE.Width = 500 title_t.Color= '255 'DataWindow.ReadOnly=Yes destroy price_t "
                           "create text(band=Header name= Note moveable =0 text=" +
                           dw_quoted(awkward) + " ) kind.visible=\"1\tif(price>5,1,0)\""),
              "");

    const std::pair<const char*, QString> answers[] = {
        {"title.width", "500"},
        {"Title_T.COLOR", "255"},
        {"datawindow.readonly", "yes"},
        {"note.text", awkward},
        {"note.band", "header"},
        {"kind.visible", "1\tif(price>5,1,0)"},
        {"title.tag", "?"},
        {"price.coltype", "decimal(2)"},
        {"price_t.text", "!"},
        {"note.coltype", "!"},
        {".x", "!"},
        {"title", "!"},
    };
    for (const auto& [property, answer] : answers)
        EXPECT_EQ(store.Describe(property), answer) << property;
    EXPECT_TRUE(store.Describe("datawindow.objects").endsWith("\tadded_t\tNote"));
}

TEST_F(modify, refuses_a_faulty_text_as_a_whole)
{
    datastore store("goods");
    const QString faults[] = {
        "title",
        "title.x=",
        "title.x='1",
        "title.x=wide",
        "title.x=99999999999",
        "title.tag='~",
        "title.coltype=long",
        "title.nothing=1",
        "nothing.x=1",
        "destroy title",
        "destroy nothing",
        "create text(name=title_t)",
        "create text(x=1)",
        "create text(name=a",
        "create text(name=a band=attic)",
        "create column(name=a)",
        "title.x='1\t'",
        "title.x='1\tif(1,2)'",
        "title.x='1\tnothing'",
        "title.x='1\tgetrow(1)'",
        "title.x='1\t1 2'",
        "title.x='1\tcase(1 when 2)'",
        "title.x='1\t" + QString(100'000, u'(') + "'",
    };
    for (const QString& fault : faults) {
        EXPECT_NE(store.Modify("title.width=1 " + fault), "") << fault.left(40).toStdString();
        EXPECT_EQ(store.Describe("title.width"), "400");
    }
}

TEST_F(modify, expressions_are_evaluated_row_by_row)
{
    datastore store("goods");
    retrieve(store);
    store.SetRow(2);
    store.Modify("create compute(name=c)");

    const std::pair<QString, QString> cases[] = {
        {"getrow()", "1|2|3"},
        {"If(GetRow()<>CurrentRow(), 'other', \"this\")", "other|this|other"},
        {"if(price >= 10, -1, 0.5)", "-1|0.5|0.5"},
        {"Case ( kind when 'x' then 1 when 'd' then title else '')", "tea||"},
        {"lower(describe('kind.edit.style')) = lower('DDLB')", "1|1|1"},
    };
    for (const auto& [text, expected] : cases) {
        ASSERT_EQ(store.Modify("c.expression=" + dw_quoted(text)), "");
        EXPECT_EQ(shown(store, "c", 1) + '|' + shown(store, "c", 2) + '|' + shown(store, "c", 3), expected);
    }
}

} // namespace
} // namespace smsbot
