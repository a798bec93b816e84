#include "end_to_end/installation.h"

#include <QRegularExpression>
#include <QSet>

#include <future>

namespace smsbot {
namespace {

using rig::gateway_reply;
using testing::ElementsAre;
using testing::ElementsAreArray;
using faults = test::installation;

// A message in flight at a kill stays in doubt; whether or not it reached the gateway, it never goes out
// again.
TEST_F(faults, killed_again_and_again_it_texts_nobody_twice_and_loses_nothing_unrecorded)
{
    constexpr int backlog = 600;
    constexpr int kills = 8;
    add_new_members(backlog);

    // Every other kill comes while a request is certainly in flight; the rest come wherever they come.
    for (int kill = 0; kill < kills; ++kill) {
        const std::size_t enough = std::min<std::size_t>(gateway.received().size() + 20, backlog);
        gateway.respond_with([&, kill, enough](const rig::received_sms&) {
            const bool hold = kill % 2 == 0 && gateway.received().size() >= enough;
            return gateway_reply{hold ? gateway_reply::hang : gateway_reply::answer};
        });
        smsbot.launch_smsbot();
        ASSERT_TRUE(rig::wait_until([&] { return gateway.received().size() >= enough; }));
        smsbot.stop();
    }
    gateway.always({});
    smsbot.launch_smsbot();
    wait_for_a_tick();

    const QStringList sent = gateway.take_messages();
    const QSet<QString> received(sent.begin(), sent.end());
    EXPECT_EQ(received.size(), sent.size()) << "a member was texted twice";
    const QStringList records =
        till.rows("SELECT mobile || ';' || mess, region || in_doubt FROM t_ms_send ORDER BY flow_id");
    ASSERT_THAT(records, testing::SizeIs(backlog));
    int in_doubt = 0;
    for (const QString& record : records) {
        const QString message = record.section(u'|', 0, 0);
        const QString state = record.section(u'|', 1);
        if (state == "10")
            EXPECT_TRUE(received.contains(message)) << record.toStdString();
        else
            EXPECT_EQ(state, "01") << record.toStdString();
        in_doubt += state == "01" ? 1 : 0;
    }
    EXPECT_GE(in_doubt, kills / 2);
    EXPECT_LE(in_doubt, kills);
    EXPECT_EQ(count("t_ms_send WHERE in_doubt = '1' AND error = '发送结果未知，短信可能已送达。'"), in_doubt);
}

TEST_F(faults, whatever_the_gateway_does_the_records_are_true_and_sending_resumes)
{
    set_time_limit(2);
    add_new_members(4);
    till.run("INSERT INTO t_ms_send (mess, cust_no, mobile) VALUES ('hang up', 'queued', '13900000000')");
    gateway.respond_with([](const rig::received_sms& sms) {
        if (sms.text.startsWith("1"))
            return gateway_reply{.status = 500};
        if (sms.text.startsWith("2"))
            return gateway_reply{gateway_reply::hang};
        return gateway_reply{sms.text.startsWith("4") ? gateway_reply::answer : gateway_reply::hang_up};
    });
    const QString records = "SELECT cust_no, region, substr(error, 1, 6) FROM t_ms_send";

    // Each tick claims the row for as long as its request fails to leave.
    gateway.stop();
    smsbot.launch_smsbot();
    wait_for_a_tick();
    EXPECT_TRUE(rig::wait_until([&] { return till.rows(records) == QStringList{"queued|0|NULL"}; }));

    gateway.start();
    ASSERT_TRUE(rig::wait_until([&] { return count("t_ms_send") == 5; }));
    wait_for_a_tick();
    EXPECT_EQ(gateway.received().size(), 5U);
    EXPECT_THAT(till.rows(records), ElementsAre("queued|0|发送结果未知", "1|0|短信发送失败",
                                                "2|0|发送结果未知", "3|0|发送结果未知", "4|1|NULL"));
    EXPECT_EQ(count("t_ms_send WHERE error LIKE '%s3cret%'"), 0);
}

TEST_F(faults, a_till_that_writes_throughout_neither_fails_nor_waits_for_a_request)
{
    constexpr int backlog = 100;
    add_new_members(backlog);

    // No request is answered until the till has made another sale, which it could not if it had to wait.
    std::atomic<int> sales = 0;
    std::atomic<bool> closing_time = false;
    gateway.respond_with([&](const rig::received_sms&) {
        const int before = sales;
        return gateway_reply{.status = rig::wait_until([&] { return sales > before + 1; }) ? 200 : 500};
    });
    auto selling = std::async(std::launch::async, [&] {
        const rig::till second_till(home.database_path());
        rig::wait_until([&] {
            second_till.run("INSERT INTO t_rm_sale (amount) VALUES (1)");
            ++sales;
            return closing_time.load();
        });
    });

    smsbot.launch_smsbot();
    wait_for_a_tick();
    closing_time = true;
    EXPECT_NO_THROW(selling.get());
    EXPECT_EQ(count("t_rm_sale"), sales);
    EXPECT_EQ(count("t_ms_send WHERE region = '1'"), backlog);
    EXPECT_EQ(gateway.received().size(), std::size_t{backlog});
}

TEST_F(faults, hostile_names_and_numbers_give_one_well_formed_request_or_a_recorded_failure)
{
    const struct {
        QVariant name;
        QString mobile = "13800000001";
        // Nothing where no request may be made.
        std::optional<QString> sent_name = name.toString();
    } members[]{
        {"A&mobile=13999999999#x"},
        {"100% %26 + ?"},
        {R"('); DROP TABLE t_ms_send; --"\ :key)"},
        {"#realnum#cust"},
        {"a\r\nHost: x\r\n\r\nb;c"},
        {QVariant()},
        {QString(5000, u'长')},
        {"喵😀한", "13800000001", "喵??"},
        {"x", "138&to=139"},
        {"x", "13800000001,13800000002"},
        {"x", "139;13800000001", std::nullopt},
        {QString(100'000, u'长'), "13800000001", std::nullopt},
        {"x", QString(100'000, u'1'), std::nullopt},
    };
    till.set_mess_parm("vip_new", "1/<#cust>");
    QStringList expected;
    for (int number = 100; const auto& member : members) {
        till.run("INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile) VALUES (?, ?, ?)",
                 {number++, member.name, member.mobile});
        if (member.sent_name)
            expected << member.mobile + ";<" + *member.sent_name + ">[好味馆]";
    }

    smsbot.launch_smsbot();
    wait_for_a_tick();
    const QRegularExpression well_formed(
        R"(\A/z_send\.aspx\?sn=shop&pwd=s3cret&mobile=[\w%]+&content=[\w%.~-]+\z)");
    for (const auto& sms : gateway.received())
        EXPECT_TRUE(well_formed.match(sms.target).hasMatch()) << sms.target.toStdString();
    EXPECT_THAT(gateway.take_messages(), ElementsAreArray(expected));
    EXPECT_THAT(till.rows("SELECT mobile || ';' || mess FROM t_ms_send WHERE region = '1' ORDER BY flow_id"),
                ElementsAreArray(expected));
    EXPECT_EQ(count("t_ms_send WHERE region = '0' AND error <> ''"), 3);
}

} // namespace
} // namespace smsbot
