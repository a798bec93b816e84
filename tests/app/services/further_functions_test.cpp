#include "app/services/application_globals.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "net/nvo_winsock.h"
#include "support/shop.h"

#include <QtEndian>

namespace smsbot {
namespace {

class further_functions : public testing::Test {
protected:
    test::stopped_clock clock;
    application_globals globals;
};

TEST_F(further_functions, an_ip_text_has_four_numbers_and_does_not_end_in_255)
{
    for (const char* good : {"192.168.0.1", "  10.0.0.254 ", "255.255.255.0", "0001.02.0.000"})
        EXPECT_TRUE(gnv_function->of_is_ip(good)) << good;
    for (const char* bad :
         {"", "10.0.0.255", "256.1.1.1", "1.256.1.1", "1.1.256.1", "1.2.3", "1.2.3.4.5", ".1.2.3", "1.2.3.",
          "1..2.3", "1.2.3.a", "1. 2.3.4", "1.2.3.4\n", "1.2.3.４", "4294967297.1.1.1"})
        EXPECT_FALSE(gnv_function->of_is_ip(bad)) << bad;
    EXPECT_FALSE(gnv_function->of_is_ip(std::nullopt));
}

TEST_F(further_functions, a_host_is_looked_up_and_pinged)
{
    EXPECT_EQ(gnv_function->of_get_host_ip("localhost"), "127.0.0.1");
    EXPECT_EQ(gnv_function->of_get_host_ip("127.168.3.200"), "127.168.3.200");
    // The resolver refuses an empty label by itself, without asking a name server.
    EXPECT_EQ(gnv_function->of_get_host_ip("no..such..host"), "");

    // 127.0.0.1 answers wherever this user may send ICMP at all.
    constexpr quint32 localhost = 0x7F000001;
    QString report;
    const bool may_send_icmp = net::nvo_winsock().of_icmp_echo(qToBigEndian(localhost), report) != -1;
    EXPECT_EQ(gnv_function->of_ping_ip("127.0.0.1"), may_send_icmp) << report.toStdString();
    EXPECT_FALSE(gnv_function->of_ping_ip("localhost"));
}

TEST_F(further_functions, the_scrambler_shifts_and_reverses_gbk_bytes)
{
    // 41 D6 D0 42, shifted by -3, 0, 3 and 6.
    EXPECT_EQ(gnv_function->of_encode(" A中B "), "\x48\xD3\xD6\x3E");
    EXPECT_EQ(gnv_function->of_decode(" \x48\xD3\xD6\x3E "), "A中B");

    for (const QString& text : {QString(), QString("密码 pass\t").repeated(40)})
        EXPECT_EQ(gnv_function->of_decode(gnv_function->of_encode(text)), text);
}

TEST_F(further_functions, the_birthday_clause_follows_the_calendar_and_takes_only_a_whole_number)
{
    EXPECT_EQ(gnv_function->of_get_birthday_where("07"),
              "and (t_rm_vip_info.birthday is not null) and ( datediff(day,getdate(),dateadd(year,"
              "year(getdate())-year(birthday),birthday)) <= 7) \t\t\t\t \tand (datediff(day,getdate(),"
              "dateadd(year,year(getdate())-year(birthday),birthday)) >= 0 ) "
              "And t_rm_vip_info.bth_flag = '公历' ");
    for (const nullable_text& days :
         std::vector<nullable_text>{std::nullopt, "NULL", "", "1.5", "7) or (1=1"})
        EXPECT_EQ(gnv_function->of_get_birthday_where(days), "And t_rm_vip_info.bth_flag = '公历' ");

    gnv_gvar->ii_lunar_birthday = 1;
    clock.set("2024-09-17 10:00:00");
    EXPECT_EQ(gnv_function->of_get_birthday_where(""), "And t_rm_vip_info.bth_flag = '农历' ");
    EXPECT_EQ(gnv_function->of_get_birthday_where("0"),
              "and (t_rm_vip_info.birthday is not null) and ( datediff(day,convert(datetime,"
              "'2024-08-15 00:00:00',120),dateadd(year,year(convert(datetime,'2024-08-15 00:00:00',120))"
              "-year(birthday),birthday)) <= 0) \t\t\t\t\t and (datediff(day,convert(datetime,"
              "'2024-08-15 00:00:00',120),dateadd(year,year(convert(datetime,'2024-08-15 00:00:00',120))"
              "-year(birthday),birthday)) >= 0 ) And t_rm_vip_info.bth_flag = '农历' ");
}

} // namespace
} // namespace smsbot
