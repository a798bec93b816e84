#include "app/services/sqlca.h"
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
};

TEST_F(delivery, a_refusal_is_recorded_with_its_reason_and_not_tried_again)
{
    gateway.always({.body = "-2"});
    EXPECT_THAT(tick(), SizeIs(2));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT region, error FROM t_ms_send"), "0|连接网址参数错误!");
}

TEST_F(delivery, each_record_is_committed_and_the_database_free_before_the_next_request)
{
    QStringList seen;
    gateway.respond_with([&](const rig::received_sms&) {
        const rig::till other(home.database_path());
        other.run("PRAGMA busy_timeout = 0");
        other.set_sys_parm("written", "during a request");
        seen << other.value("SELECT (SELECT COUNT(*) FROM t_ms_send), SUM(sms_flag) FROM t_rm_vip_info");
        return gateway_reply{};
    });
    tick();
    EXPECT_THAT(seen, ElementsAre("0|0", "1|1"));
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

TEST_F(delivery,
       a_record_that_cannot_be_written_ends_the_tick_with_nothing_half_written_and_names_the_message)
{
    for (const auto& [operation, table] : {std::pair{"UPDATE", "t_rm_vip_info"}, {"INSERT", "t_ms_send"}}) {
        refuse(operation, table);
        QString shown;
        try {
            tick();
            ADD_FAILURE() << "the tick went on";
        } catch (const script_error& error) {
            EXPECT_EQ(error.number(), error_number::database);
            shown = error.text();
        }
        const QStringList sent = gateway.take_messages();
        ASSERT_THAT(sent, SizeIs(1));
        EXPECT_TRUE(shown.endsWith("会员：1，手机号码：13800000001，短信内容：" + sent[0].section(u';', 1)))
            << shown.toStdString();
        SQLCA.commit();
        EXPECT_THAT(history(), IsEmpty());
    }
}

TEST_F(delivery,
       an_exception_between_a_record_and_its_commit_names_the_message_and_leaves_neither_half_nor_a_lock)
{
    const handled_mark mark_missing_its_member{"insert_marker", {{"kind", "vip_new"}}};
    QString shown;
    try {
        deliver({.source = "vip_new", .cust_no = "1", .mobile = "13800000001", .text = "欢迎"},
                mark_missing_its_member);
        ADD_FAILURE() << "the record was written";
    } catch (const script_error& error) {
        EXPECT_EQ(error.number(), error_number::database);
        shown = error.text();
    }
    EXPECT_THAT(gateway.take_messages(), SizeIs(1));
    EXPECT_TRUE(shown.endsWith("已经发出，未能记录。会员：1，手机号码：13800000001，短信内容：欢迎"))
        << shown.toStdString();

    const rig::till other(home.database_path());
    other.run("PRAGMA busy_timeout = 0");
    EXPECT_NO_THROW(other.set_sys_parm("written", "after the error"));
    SQLCA.commit();
    EXPECT_THAT(history(), IsEmpty());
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
