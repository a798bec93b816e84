#include "net/loopback.h"
#include "net/result_buffer.h"
#include "platform/os/host.h"
#include "support/seams.h"
#include "support/wine.h"

#include <thread>

namespace smsbot::net {
namespace {

using testing::Contains;
using testing::ElementsAre;

TEST(winsock_start_up, is_tried_three_times_before_the_operator_is_told)
{
    for (const int failures : {0, 1, 2, 3}) {
        SCOPED_TRACE(failures);
        test::box_recorder boxes;
        std::vector<qint16> versions;
        const auto replaced = ws_library::wsWSAStartup.replace([&](qint16 version, wsadata&) {
            versions.push_back(version);
            return std::ssize(versions) <= failures ? wsavernotsupported : no_error;
        });

        const winsock ws;
        EXPECT_EQ(versions, std::vector<qint16>(std::min(failures + 1, 3), 0x0101));
        ASSERT_EQ(boxes.shown.size(), failures == 3 ? 1U : 0U);
        for (const box_request& box : boxes.shown) {
            EXPECT_EQ(box.title + ": " + box.text, "Error: WSAStartup() failed! Winsock not ready!");
            EXPECT_EQ(box.icon, box_icon::stop_sign);
        }
    }
}

TEST(winsock_start_up, outlasts_the_object_and_ends_with_the_last_clean_up)
{
    std::make_unique<winsock>().reset();
    EXPECT_TRUE(ws_library::wsgethostbyname("localhost"));

    const winsock ws;
    while (ws.of_cleanup() == 0) {
    }
    wsadata record;
    EXPECT_EQ(ws.of_startup(0, record), wsavernotsupported);
    EXPECT_EQ(ws.of_gethostbyname("localhost"), ws_hostent{});
    EXPECT_EQ(ws.of_gethostbyaddr(localhost), std::nullopt);
    EXPECT_EQ(ws.of_inet_ntoa(localhost), std::nullopt);
    EXPECT_EQ(ws.of_unhook_blocking_hook(), socket_error);
    ws.of_setlasterror(0);
    EXPECT_EQ(socketstream().of_get_handle(), invalid_socket);
    EXPECT_EQ(ws.of_getlasterror(), wsanotinitialised);

    EXPECT_EQ(ws.of_startup(0x0202, record), 0);
    // The version asked for, or the highest there is.
    EXPECT_EQ(record.wVersion, std::min<quint16>(0x0202, record.wHighVersion));
    EXPECT_EQ(ws.of_unhook_blocking_hook(), 0);
}

using conversions = loopback;

TEST_F(conversions, keep_the_first_octet_in_the_lowest_byte)
{
    EXPECT_EQ(ws.of_inet_addr("192.168.0.201"), 0xC900A8C0);
    EXPECT_EQ(ws.of_inet_ntoa(0xC900A8C0), "192.168.0.201");
    for (const QString& text :
         QStringList{"", "256.1.1.1", "localhost", QString::fromLatin1("1.2.3.4\0.5", 10)})
        EXPECT_EQ(ws.of_inet_addr(text), inaddr_none) << text.toStdString();

    EXPECT_EQ(ws.of_htonl(0x7F000001), localhost);
    EXPECT_EQ(ws.of_ntohl(localhost), 0x7F000001U);
    EXPECT_EQ(ws.of_htons(0x0180), static_cast<qint16>(0x8001));
    EXPECT_EQ(ws.of_ntohs(static_cast<qint16>(0x8001)), 0x0180);
}

using look_ups = loopback;

TEST_F(look_ups, find_a_host_by_name_and_by_address)
{
    const ws_hostent numeric{"127.0.0.9", {}, 2, 4, {0x0900007F}};
    EXPECT_EQ(ws.of_gethostbyname("127.0.0.9"), numeric);
    EXPECT_THAT(ws.of_gethostbyname("localhost").h_addr_list, Contains(localhost));

    const ws_hostent found = ws.of_gethostbyaddr(localhost).value();
    EXPECT_THAT(found.h_aliases + QStringList{found.h_name}, Contains("localhost"));
    EXPECT_THAT(found.h_addr_list, ElementsAre(localhost));
}

TEST_F(look_ups, give_an_empty_record_for_an_unknown_host_and_the_reason_to_that_thread_only)
{
    for (const QString& name : {impossible_host, QString(), QString::fromLatin1("localhost\0x", 11)}) {
        ws.of_setlasterror(0);
        EXPECT_EQ(ws.of_gethostbyname(name), ws_hostent{});
        EXPECT_GE(ws.of_getlasterror(), wsahost_not_found);
    }
    std::thread([&] { EXPECT_EQ(ws.of_getlasterror(), 0); }).join();
}

TEST_F(look_ups, give_the_computer_s_name_only_when_it_fits)
{
    const QString name = host::computer_name();
    const auto length = static_cast<qint16>(name.size() + 1);
    QString buffer(length, u' ');
    for (const int wrong : {length - 1, length + 1, -1})
        EXPECT_EQ(error_of(ws.of_gethostname(buffer, static_cast<qint16>(wrong))), wsaefault);
    EXPECT_EQ(ws.of_gethostname(buffer, length), 0);
    EXPECT_EQ(buffer, name);
}

TEST_F(look_ups, find_protocols_and_services)
{
    EXPECT_EQ(ws.of_getprotobyname("tcp"), (ws_protoent{"tcp", {"TCP"}, 6}));
    EXPECT_EQ(ws.of_getprotobynumber(17), (ws_protoent{"udp", {"UDP"}, 17}));
    EXPECT_THAT(ws.of_getservbyport(0x5000, "").value().s_aliases, Contains("www"));
    // Wine finds a service by its own name only, not by an alias such as www, and by its port only when the
    // port's low byte is below 128, which 443's is not.
    if (!test::under_wine()) {
        EXPECT_EQ(ws.of_getservbyname("www", "tcp").value().s_port, 0x5000);
        // Port 443 is negative in network order.
        EXPECT_EQ(ws.of_getservbyport(ws.of_htons(443), "udp"),
                  (ws_servent{"https", {}, ws.of_htons(443), "udp"}));
    }

    EXPECT_EQ(ws.of_getprotobyname("pigeon"), std::nullopt);
    EXPECT_EQ(ws.of_getprotobynumber(-5), std::nullopt);
    EXPECT_EQ(ws.of_getservbyname("www", "pigeon"), std::nullopt);
    EXPECT_EQ(ws.of_getlasterror(), wsano_data);
}

using readers = loopback;

TEST_F(readers, cut_an_entry_to_the_limits_and_at_the_address_zero)
{
    const QString long_name(300, u'x');
    const ws_hostent read = ws.of_read_hostent(
        result_buffer::pack(ws_hostent{long_name, QStringList(40, long_name), 2, 4, QList<quint32>(40, 7)}));
    EXPECT_EQ(read.h_name, long_name.first(winsock::ii_host_name_len));
    EXPECT_EQ(read.h_aliases, QStringList(winsock::ii_host_alias_slots, read.h_name));
    EXPECT_EQ(read.h_addr_list.size(), winsock::ii_host_addr_slots);

    const ws_hostent with_gap{.h_addr_list = {0xFFFFFFFE, 0, 3}};
    EXPECT_THAT(ws.of_read_hostent(result_buffer::pack(with_gap)).h_addr_list, ElementsAre(0xFFFFFFFE));
}

TEST_F(readers, give_a_blank_record_for_a_buffer_without_such_an_entry)
{
    const QString blank(winsock::ii_host_name_len, u' ');
    const QByteArray host = result_buffer::pack(ws_hostent{"name", {"alias"}, 2, 4, {localhost}});
    EXPECT_EQ(ws.of_read_protoent(host), ws_protoent{.p_name = blank});
    EXPECT_EQ(ws.of_read_servent(host), (ws_servent{.s_name = blank, .s_proto = blank}));

    for (qsizetype i = 0; i < host.size(); ++i) {
        EXPECT_EQ(ws.of_read_hostent(host.first(i)), ws_hostent{.h_name = blank}) << i;
        // Among other things these turn lengths and counts into huge ones.
        for (const char rubbish : {'\x7B', '\x9A', '\x9B', '\xFF'})
            EXPECT_NO_THROW(ws.of_read_hostent(QByteArray(host).replace(i, 1, &rubbish, 1)));
    }
}

} // namespace
} // namespace smsbot::net
