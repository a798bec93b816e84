#include "net/nvo_winsock.h"
#include "support/printers.h"

#include <winsock2.h>

namespace smsbot::net {
namespace {

// An echo to loopback through Windows' ICMP service, which needs no administrator's rights.
TEST(ping, is_answered_by_localhost)
{
    QString report;
    const qint16 replies = nvo_winsock().of_icmp_echo(htonl(INADDR_LOOPBACK), report);
    EXPECT_EQ(QString("%1: %2").arg(replies).arg(report), "1: status 0");
    EXPECT_TRUE(nvo_winsock().of_ping("127.0.0.1"));
    for (const char* no_address : {"", "localhost", "127.0.0.256"})
        EXPECT_FALSE(nvo_winsock().of_ping(no_address)) << no_address;
}

} // namespace
} // namespace smsbot::net
