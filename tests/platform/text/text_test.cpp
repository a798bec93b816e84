#include "platform/text/display_mask.h"
#include "platform/text/gbk.h"
#include "platform/text/int128.h"
#include "platform/text/n_cst_string.h"
#include "support/printers.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(decimal, reads_and_writes_plain_text_exactly)
{
    const std::pair<QString, QString> cases[]{
        {"100.00", "100"},
        {" 250.50 ", "250.5"},
        {".5", "0.5"},
        {"-0.01", "-0.01"},
        {"-0", "0"},
        {"+7.", "7"},
        {"1e+06", "1000000"},
        {"15e-4", "0.0015"},
        {"99999999999999999999.0001", "99999999999999999999.0001"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(decimal::parse(text).value().to_text(), plain);
    EXPECT_EQ(to_decimal(u"0.1") + to_decimal(u"0.2"), to_decimal(u"0.3"));
}

TEST(decimal, refuses_what_is_no_number)
{
    for (const QString text :
         {"", " ", ".", "-", "abc", "1,000", "1.2.3", "1 2", "1e", "１２", "1e30", "nan"})
        EXPECT_EQ(decimal::parse(text), std::nullopt) << text.toStdString();
}

TEST(decimal, whole_numbers_drop_the_fraction_and_never_wrap)
{
    EXPECT_EQ(to_whole_number(u"-3.9"), -3);
    EXPECT_EQ((to_decimal(u"9e23") * 60'000).to_whole(), std::numeric_limits<qint64>::max());
}

TEST(int128, carries_between_its_halves_and_divides_toward_zero_as_built_in_integers_do)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 quintillion = 1'000'000'000'000'000'000;
    const std::pair<qint64, qint64> divisions[]{{7, 2}, {-7, 2}, {7, -2}, {-7, -2}, {0, -5}, {-largest, 3}};
    for (const auto& [dividend, divisor] : divisions) {
        EXPECT_EQ(qint64(int128(dividend) / divisor), dividend / divisor) << dividend << '/' << divisor;
        EXPECT_EQ(qint64(int128(dividend) % divisor), dividend % divisor) << dividend << '%' << divisor;
    }

    const int128 big = int128(quintillion) * quintillion;
    EXPECT_EQ(big / quintillion, quintillion);
    EXPECT_EQ(int128(largest) / big, 0);
    EXPECT_EQ(int128(largest) % -big, largest);
    EXPECT_EQ(qint64((big + 7) % 10), 7);
    EXPECT_EQ(qint64((-big - 7) % 10), -7);
    EXPECT_LT(-big, int128(-largest));
    EXPECT_GT(int128(largest) + 1, int128(largest));
    EXPECT_EQ(int128(largest) * 2 / 2, largest);
    EXPECT_EQ(int128(-1) * -1, 1);
}

TEST(display_mask, numbers_round_halves_away_from_zero)
{
    const struct {
        QString value, mask, shown;
    } cases[]{
        {"1234.5", "0.00", "1234.50"},
        {"0", "0.00", "0.00"},
        {"0", "##.00", ".00"},
        {"-0.5", "###.00", "-.50"},
        {"1.005", "0.00", "1.01"},
        {"-1.005", "0.00", "-1.01"},
        {"-0.004", "0.00", "0.00"},
        {"999999.995", "##,##0.00", "1,000,000.00"},
        {"-123456.5", "##,##0", "-123,457"},
        {"12.50", "#,##0.##", "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(to_decimal(c.value), c.mask), c.shown);
}

TEST(display_mask, mm_is_the_month_or_the_minutes_by_its_neighbours)
{
    const QDateTime time = parse_date_time(u"2024-02-09 18:05:07");
    EXPECT_EQ(format_date_time(time), "2024-02-09 18:05:07");
    EXPECT_EQ(format_date_time(time, u"MM-DD"), "02-09");
    EXPECT_EQ(format_date_time(time, u"HH:MM:SS"), "18:05:07");
    EXPECT_EQ(format_date_time(time, u"yy年m月d日hh时mm分"), "24年2月9日18时05分");
}

TEST(gbk, encodes_and_cuts_whole_characters)
{
    EXPECT_EQ(to_gbk(u"a短信").toHex(), "61b6ccd0c5");
    EXPECT_EQ(from_gbk(QByteArray::fromHex("61b6ccd0c5")), "a短信");
    EXPECT_EQ(to_gbk(u"a😀한b"), "a??b");
    EXPECT_EQ(left_gbk_bytes(u"a短信", 4), "a短");
    EXPECT_EQ(left_gbk_bytes(u"a短信", 5), "a短信");
}

TEST(n_cst_string, split_keeps_positions_and_join_skips_empty_elements)
{
    using namespace n_cst_string;
    EXPECT_THAT(of_parse_to_array("1// a /", "/"), ElementsAre("1", "", " a "));
    EXPECT_THAT(of_parse_to_array("aXbxc", "x"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(of_parse_to_array("  ", "/"), IsEmpty());
    EXPECT_THAT(of_parse_to_array(std::nullopt, "/"), IsEmpty());
    EXPECT_EQ(of_array_to_string({"1", "", " ", "x"}, "/"), "1/ /x");
}

} // namespace
} // namespace smsbot
