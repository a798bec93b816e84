#include "app/services/sqlca.h"
#include "jobs/attempt.h"
#include "jobs/delivery.h"
#include "platform/http/http.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using rig::gateway_reply;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Two members are due a welcome.
class delivery : public test::sending_shop {
protected:
    delivery()
    {
        till.set_mess_parm("vip_new", "1/#cust#point");
        add_member(1, "balance_text = '1'");
        add_member(2, "points = 0");
    }

    QStringList history() const
    {
        return till.rows("SELECT cust_no, region, substr(error, 1, 6) FROM t_ms_send");
    }

    int count_rows() const { return till.value("SELECT COUNT(*) FROM t_ms_send").toInt(); }
};

TEST_F(delivery, a_refusal_is_recorded_with_its_reason_and_not_tried_again)
{
    gateway.always({.body = "-2"});
    EXPECT_THAT(tick(), SizeIs(2));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT region, error FROM t_ms_send"), "0|连接网址参数错误!");
}

TEST_F(delivery, each_message_is_claimed_in_doubt_before_its_request_and_settled_before_the_next)
{
    QStringList seen;
    gateway.respond_with([&](const rig::received_sms&) {
        const rig::till other(home.database_path());
        other.run("PRAGMA busy_timeout = 0");
        other.set_sys_parm("written", "during a request");
        seen << other.value("SELECT (SELECT group_concat(cust_no || region || in_doubt) FROM t_ms_send), "
                            "SUM(sms_flag) FROM t_rm_vip_info");
        return gateway_reply{};
    });
    tick();
    EXPECT_THAT(seen, ElementsAre("101|1", "110,201|2"));
    EXPECT_THAT(history(), ElementsAre("1|1|NULL", "2|1|NULL"));
}

TEST_F(delivery, a_request_that_never_left_leaves_no_record_and_stays_due)
{
    gateway.stop();
    EXPECT_THROW(tick(), transport_error);
    EXPECT_THAT(history(), IsEmpty());

    gateway.start();
    EXPECT_THAT(tick(), SizeIs(2));
}

TEST_F(delivery, an_unknown_outcome_is_recorded_and_not_repeated_even_by_the_job_that_retries)
{
    till.set_mess_parm("card_little", "1/100/余额");
    gateway.always({gateway_reply::hang_up});
    EXPECT_THROW(tick(), transport_error);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;余额[店]"));
    EXPECT_THAT(history(), ElementsAre("1|0|发送结果未知"));
    const QString reason = till.value("SELECT error FROM t_ms_send");
    EXPECT_FALSE(reason.contains("s3cret") || reason.contains(gateway.host())) << reason.toStdString();

    gateway.always({});
    EXPECT_THAT(tick(), ElementsAre("13800000001;张三0.00[店]", "13800000002;张三0.00[店]"));
}

TEST_F(delivery, a_claim_that_cannot_be_written_sends_nothing_and_leaves_the_message_due)
{
    for (const auto& [operation, table] : {std::pair{"UPDATE", "t_rm_vip_info"}, {"INSERT", "t_ms_send"}}) {
        refuse(operation, table);
        EXPECT_THROW(tick(), records_refused);
        EXPECT_THAT(gateway.take_messages(), IsEmpty());
        EXPECT_FALSE(database_takes_records());
        till.run(QString("DROP TRIGGER refuse_%1_%2").arg(operation, table));
        EXPECT_THAT(history(), IsEmpty());
    }
    EXPECT_THAT(tick(), SizeIs(2));
    EXPECT_TRUE(database_takes_records());
}

// A statement that the program gets wrong fails as the claim is written, before anything has gone out.
TEST_F(delivery, an_exception_in_a_claim_sends_nothing_and_leaves_neither_half_nor_a_lock)
{
    const handled_mark mark_missing_its_member{"insert_marker", {{"kind", "vip_new"}}};
    const sending_round round;
    EXPECT_THROW(deliver({.source = "vip_new", .cust_no = "1", .mobile = "13800000001", .text = "欢迎"},
                         mark_missing_its_member),
                 script_error);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    const rig::till other(home.database_path());
    other.run("PRAGMA busy_timeout = 0");
    EXPECT_NO_THROW(other.set_sys_parm("written", "after the error"));
    EXPECT_THAT(history(), IsEmpty());
}

// The program error rolls back the outcome that would have been committed with the next claim; the round
// still writes it, and the message already sent does not stay in doubt.
TEST_F(delivery, a_round_ended_by_an_error_still_writes_the_outcome_of_the_message_before_it)
{
    const handled_mark mark_missing_its_member{"insert_marker", {{"kind", "vip_new"}}};
    const auto send = [&](const QString& member, const handled_mark& mark) {
        deliver({.source = "vip_new", .cust_no = member, .mobile = "1380000000" + member, .text = "欢迎"},
                mark);
    };
    EXPECT_THROW(
        {
            sending_round round;
            send("1", marker_row(context, "vip_new", "1", "2026"));
            send("2", mark_missing_its_member);
        },
        script_error);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎"));
    EXPECT_THAT(history(), ElementsAre("1|1|NULL"));
}

// The message that could not be claimed has been dealt with by hand meanwhile: nothing waits for a write.
TEST_F(delivery, a_refused_claim_holds_nothing_back_once_its_message_is_no_longer_due)
{
    refuse("INSERT", "t_ms_send");
    EXPECT_THROW(tick(), records_refused);
    till.run("DROP TRIGGER refuse_INSERT_t_ms_send");
    till.run("UPDATE t_rm_vip_info SET sms_flag = '1'");
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_TRUE(database_takes_records());
}

TEST_F(delivery, an_outcome_that_cannot_be_written_is_kept_and_written_before_anything_else_is_sent)
{
    refuse("UPDATE", "t_ms_send");
    QString shown;
    try {
        tick();
        ADD_FAILURE() << "the tick went on";
    } catch (const records_refused& error) {
        shown = error.text();
    }
    const QStringList sent = gateway.take_messages();
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_TRUE(shown.endsWith("会员：1，手机号码：13800000001，短信内容：" + sent[0].section(u';', 1)))
        << shown.toStdString();
    EXPECT_THAT(history(), ElementsAre("1|0|发送结果未知"));

    EXPECT_THROW(tick(), records_refused);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    // The first write of the tick is the kept outcome, before member 2 is claimed.
    till.run("DROP TRIGGER refuse_UPDATE_t_ms_send");
    gateway.respond_with([&](const rig::received_sms&) {
        const rig::till other(home.database_path());
        EXPECT_EQ(other.value("SELECT region FROM t_ms_send WHERE cust_no = '1'"), "1");
        return gateway_reply{};
    });
    EXPECT_THAT(tick(), SizeIs(1));
    EXPECT_THAT(history(), ElementsAre("1|1|NULL", "2|1|NULL"));
}

// Another connection holds the write lock for longer than we wait for it, as a till in a long transaction
// does.
TEST_F(delivery, while_a_lock_is_held_nothing_is_sent_and_sending_resumes_once_it_is_released)
{
    SQLCA.busy_timeout = std::chrono::milliseconds(200);
    ASSERT_TRUE(SQLCA.connect());
    auto other = std::make_unique<rig::till>(home.database_path());
    other->run("BEGIN IMMEDIATE");
    EXPECT_THROW(tick(), records_refused);
    EXPECT_THROW(tick(), records_refused);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    other->run("ROLLBACK");
    other.reset();
    EXPECT_THAT(tick(), SizeIs(2));
    EXPECT_THAT(tick(), IsEmpty());
}

// A full disk, as the page limit of our connection makes it: the last page of the history has no room left.
TEST_F(delivery, while_the_disk_is_full_nothing_is_sent_and_nothing_is_lost)
{
    till.run("INSERT INTO t_ms_send (mess) VALUES (printf('%.4000c', 'x'))");
    const auto limit_pages = [](const QString& count) {
        return SQLCA.for_each_row_of_text("PRAGMA max_page_count = " + count, {}, [](const sql_row&) {});
    };
    ASSERT_TRUE(limit_pages(till.value("PRAGMA page_count")));
    EXPECT_THROW(tick(), records_refused);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_EQ(count_rows(), 1);

    ASSERT_TRUE(limit_pages("1000000"));
    EXPECT_THAT(tick(), SizeIs(2));
}

TEST_F(delivery, what_cannot_be_sent_as_it_stands_is_recorded_as_failed_without_a_request)
{
    till.run("UPDATE t_rm_vip_info SET mobile = '139;假冒' WHERE cust_no = '1'");
    till.run("UPDATE t_rm_vip_info SET points = NULL WHERE cust_no = '2'");
    add_member(3, "cust_name = printf('%.40000c', 'x')");

    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(history(), ElementsAre("1|0|手机号码中含", "2|0|短信内容为空", "3|0|短信内容或号"));
}

} // namespace
} // namespace smsbot
