#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "messaging/gateway_client.h"
#include "platform/http/http.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using rig::gateway_reply;
using testing::ElementsAre;

class gateway_client : public test::sending_shop {
protected:
    static transport_error failure_of_sending()
    {
        try {
            f_ms_http_send_mess("13800000001;hi");
        } catch (const transport_error& error) {
            EXPECT_FALSE(error.text().contains("s3cret") || error.text().contains("pwd=")) << error.what();
            return error;
        }
        throw std::logic_error("the request did not fail");
    }
};

TEST_F(gateway_client, speaks_each_supplier_s_form_in_percent_encoded_gbk)
{
    till.set_sys_parm("link_net_user", " 店&");
    till.set_sys_parm("link_net_pass", "p=1 ");
    till.set_sys_parm("link_net_id", "7:");
    const QByteArray text = "%B6%CC%3B%26%23%2B%25%20x";
    const std::pair<QString, QByteArray> forms[]{
        {"吉信通", "id=%20%B5%EA%26&pwd=p%3D1%20&to=138%2C139&content=" + text},
        {"快易通 ", "id=%20%B5%EA%26&pwd=p%3D1%20&to=138%2C139&content=" + text},
        {"三三得玖", "username=7%3A:%20%B5%EA%26&password=p%3D1%20&from=001&to=138%2C139&content=" + text +
                         "&presendTime=2024-05-20%2012%3A00%3A00"},
        // printf '\xB5\xEA&p=1' | md5sum
        {"快易通", "sn=%20%B5%EA%26&pwd=93C18A3F98625AF7563AF4EFAFF1ADF8&mobile=138%2C139&content=" + text},
        {"万信通", "sn=%20%B5%EA%26&pwd=p%3D1%20&mobile=138%2C139&content=" + text},
    };
    for (const auto& [supplier, query] : forms) {
        till.set_sys_parm("mess_supplier", supplier);
        f_ms_http_send_mess("138,139;短;&#+% x");
        EXPECT_EQ(gateway.received().back().target, "/z_send.aspx?" + query);
        EXPECT_EQ(f_ms_http_get_parm("138,139;短;&#+% x"), gateway.address() + query);
    }
}

// Blanks at the two ends of account and password together are left out of the digest; any other white space
// counts.
TEST_F(gateway_client, the_digest_leaves_out_only_the_blanks_at_the_ends_of_account_and_password)
{
    till.set_sys_parm("mess_supplier", "快易通");
    const struct {
        QString user, password;
        // printf '<account and password>' | md5sum
        QString digest;
    } cases[]{
        {" shop", "pw ", "0E230938058FA78881A23850AAB1C701"},
        {"shop ", " pw", "D3E362DAFC9D2D2B01FFB32B48AC4B69"},
        {"\tshop", "pw\n", "28C5551B70437C9A027A78D6BFFFA5A5"},
        {" \r\nshop", "pw\t ", "F5489AA7BA7E5D56FFCD91486C167D2A"},
    };
    for (const auto& c : cases) {
        till.set_sys_parm("link_net_user", c.user);
        till.set_sys_parm("link_net_pass", c.password);
        const QString address = f_ms_http_get_parm("1;a");
        EXPECT_THAT(address.toStdString(),
                    testing::HasSubstr(("&pwd=" + c.digest + "&mobile=").toStdString()))
            << c.user.toStdString() << "|" << c.password.toStdString();
    }
}

TEST_F(gateway_client, the_retail_edition_finds_its_account_in_either_table)
{
    gnv_gvar->is_app_ver_name = edition::retail;
    till.run("DELETE FROM t_sys_parm WHERE parm_id = 'link_net_user'");
    till.run("INSERT INTO t_sys_retail_parm VALUES ('link_net_user', 'mall')");
    EXPECT_EQ(f_ms_http_get_parm("1;a"), gateway.address() + "sn=mall&pwd=s3cret&mobile=1&content=a");
}

TEST_F(gateway_client, judges_the_answer_by_the_supplier)
{
    const struct {
        QString supplier;
        int status;
        QByteArray body;
        QString result;
    } cases[]{
        {"吉信通", 200, "  000/Send:1", " "},
        {"吉信通", 200, "-01", "err当前账号余额不足！"},
        {"吉信通", 200, "-02", "err当前用户ID错误！"},
        {"吉信通", 200, "-03x", "err当前密码错误！"},
        {"吉信通", 200, "-04", "err参数不够或参数内容的类型错误！"},
        {"吉信通", 200, "\n000", "err其它错误！"},
        {"吉信通", 500, "", "err其它错误！"},
        {"三三得玖", 200, "-1", ""},
        {"三三得玖", 202, "",
         "err不能发送短信．\r\n网络问题！\r\n或者是短信设置中设置的\"连接网址参数\"，连接网址的用户名及密码不"
         "对！"},
        {"快易通", 200, " -1\r\n", "err短信发送失败!"},
        {"快易通", 200, "-2", "err连接网址参数错误!"},
        {"万信通", 200, "-3", "err连接网址参数错误!"},
        {"万信通", 202, "-10", ""},
        {"万信通", 500, "-2", "err短信发送失败!"},
        {"万信通", 302, "", "err短信发送失败!"},
        {"NONE", 200, "-1", ""},
        {"NONE", 500, "", "err短信发送失败!"},
    };
    for (const auto& c : cases) {
        till.set_sys_parm("mess_supplier", c.supplier);
        gateway.always({.status = c.status, .body = c.body});
        EXPECT_EQ(f_ms_http_send_mess("1;hi"), c.result) << c.supplier.toStdString() << c.body.toStdString();
        EXPECT_THAT(gateway.take_messages(), ElementsAre("1;hi"));
    }
}

// The reasons go into the history and before the operator.
TEST_F(gateway_client, a_request_without_a_whole_answer_has_left_and_is_not_repeated)
{
    gnv_gvar->gateway_time_limit = std::chrono::seconds(1);
    const std::pair<gateway_reply, QString> cases[]{
        {{gateway_reply::hang_up}, "短信网关没有应答就断开了连接。"},
        {{gateway_reply::hang}, "短信网关在 1 秒内没有应答。"},
        {{.body = QByteArray(http::max_answer_bytes + 1, 'x')}, "短信网关的应答过长。"},
    };
    for (const auto& [reply, reason] : cases) {
        gateway.always(reply);
        const transport_error error = failure_of_sending();
        EXPECT_TRUE(error.request_left());
        EXPECT_EQ(error.text(), "请求已发出，但没有收到完整应答：" + reason);
        EXPECT_EQ(gateway.take_messages().size(), 1);
    }
}

TEST_F(gateway_client, a_request_that_finds_no_web_server_has_not_left)
{
    const QString not_web = "连接网址必须以 http:// 或 https:// 开头。";
    const std::pair<QString, QString> cases[]{
        {"file://" + home.path("registry.ini?"), not_web},      {gateway.host() + "/?", not_web},
        {"gopher://" + gateway.host() + "/?", not_web},         {QString(), not_web},
        {"http://" + gateway.host(), "连接网址的格式不正确。"},
    };
    for (const auto& [address, reason] : cases) {
        till.set_sys_parm("link_net_ref", address);
        const transport_error error = failure_of_sending();
        EXPECT_FALSE(error.request_left()) << address.toStdString();
        EXPECT_EQ(error.text(), "请求未能发出：" + reason);
    }
    EXPECT_TRUE(gateway.received().empty());

    till.set_gateway(gateway.address());
    gateway.stop();
    const transport_error refused = failure_of_sending();
    EXPECT_FALSE(refused.request_left());
    EXPECT_EQ(refused.text(), "请求未能发出：短信网关拒绝连接。");
}

} // namespace
} // namespace smsbot
