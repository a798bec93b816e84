#include "app/services/uo_gltoll.h"
#include "support/printers.h"

namespace smsbot {
namespace {

TEST(uo_gltoll, converts_known_dates)
{
    const std::pair<QString, QString> cases[]{
        {"1900-01-31", "1900-01-01"},
        {"1901-02-18", "1900-12-30"},
        {"2051-02-10", "2050-12-29"},
        {"2024-02-09", "2023-12-30"},
        {"2026-02-17", "2026-01-01"},
        // Around and inside leap months.
        {"2017-07-22", "2017-06-29"},
        {"2017-07-23", "2017-06-01"},
        {"2017-08-21", "2017-06-30"},
        {"2017-08-22", "2017-07-01"},
        {"2033-12-22", "2033-11-01"},
        {"2034-01-20", "2033-12-01"},
        // Days that widely copied tables get wrong.
        {"1954-11-25", "1954-11-01"},
        {"1956-12-02", "1956-11-01"},
        {"1978-09-02", "1978-07-30"},
        {"1996-07-15", "1996-05-30"},
        {"2033-09-08", "2033-08-15"},
        // No Gregorian date carries these.
        {"2023-03-21", "2023-02-28"},
        {"1900-01-30", "1900-01-01"},
        {"2051-02-11", "2050-12-29"},
    };
    for (const auto& [solar, lunar] : cases)
        EXPECT_EQ(uo_gltoll::of_solar_to_lunar(QDate::fromString(solar, Qt::ISODate)), lunar)
            << solar.toStdString();

    EXPECT_EQ(uo_gltoll::of_lunar_date(QDate(2023, 3, 21)), (lunar_date{2023, 2, 30}));
    EXPECT_EQ(uo_gltoll::of_lunar_date(QDate(2051, 2, 11)), std::nullopt);
}

TEST(uo_gltoll, finds_the_first_day_of_each_lunar_year)
{
    const std::pair<int, QDate> cases[]{
        {1900, QDate(1900, 1, 31)}, {1901, QDate(1901, 2, 19)}, {2023, QDate(2023, 1, 22)},
        {2024, QDate(2024, 2, 10)}, {2026, QDate(2026, 2, 17)}, {2050, QDate(2050, 1, 23)},
    };
    for (const auto& [year, first] : cases) {
        EXPECT_EQ(uo_gltoll::of_new_year(year), first) << year;
        EXPECT_EQ(uo_gltoll::of_lunar_date(first), (lunar_date{year, 1, 1})) << year;
    }
    // The end of the table.
    EXPECT_EQ(uo_gltoll::of_new_year(2051), QDate(2051, 2, 11));
    EXPECT_EQ(uo_gltoll::of_new_year(1899), std::nullopt);
    EXPECT_EQ(uo_gltoll::of_new_year(2052), std::nullopt);
}

TEST(uo_gltoll, digit_texts_are_padded_and_cut_on_the_left)
{
    EXPECT_EQ(uo_gltoll::of_long_to_bin(0), "00");
    EXPECT_EQ(uo_gltoll::of_long_to_bin_width(0x14B63, 16), "0100101101100011");
    EXPECT_EQ(uo_gltoll::of_pad_zero("101", 5), "00101");
    EXPECT_EQ(uo_gltoll::of_bin_to_long("0100"), 4);
    EXPECT_EQ(uo_gltoll::of_bin_to_long(""), 0);
}

} // namespace
} // namespace smsbot
