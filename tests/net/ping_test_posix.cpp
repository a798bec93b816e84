#include "net/nvo_winsock.h"
#include "support/printers.h"

#include <QFile>

#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace smsbot::net {
namespace {

QString echo_to_localhost()
{
    QString report;
    const qint16 replies = nvo_winsock().of_icmp_echo(htonl(INADDR_LOOPBACK), report);
    EXPECT_EQ(nvo_winsock().of_ping("127.0.0.1"), replies == 1);
    return QString("%1: %2").arg(replies).arg(report);
}

bool may_open(int type)
{
    const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
    return fd >= 0 && close(fd) == 0;
}

TEST(ping, is_answered_by_localhost_wherever_this_user_may_send_icmp)
{
    EXPECT_EQ(echo_to_localhost(),
              may_open(SOCK_DGRAM) || may_open(SOCK_RAW) ? "1: status 0" : "-1: Can't open ICMP handle");
    for (const char* no_address : {"", "localhost", "127.0.0.256"})
        EXPECT_FALSE(nvo_winsock().of_ping(no_address)) << no_address;
}

void set_ipv4(const QString& name, const QByteArray& value)
{
    QFile setting("/proc/sys/net/ipv4/" + name);
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(setting.write(value), value.size());
}

void bring_loopback_up()
{
    ifreq request{};
    qstrcpy(request.ifr_name, "lo");
    request.ifr_flags = IFF_UP;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_EQ(ioctl(fd, SIOCSIFFLAGS, &request), 0);
    close(fd);
}

// Unlike setuid(), the bare system call changes only the calling thread.
void give_up_root()
{
    constexpr uid_t nobody = 65534;
    ASSERT_EQ(syscall(SYS_setuid, nobody), 0);
}

// The network, and so every setting changed here, belongs to the one thread and ends with it.
TEST(ping, tells_each_outcome_apart_in_a_network_of_its_own)
{
    const auto in_own_network = [](auto steps) {
        std::thread([&] {
            if (unshare(CLONE_NEWNET) != 0)
                GTEST_SKIP() << "Only root can make a network.";
            steps();
        }).join();
    };

    in_own_network([] {
        EXPECT_EQ(echo_to_localhost(), "0: ping failed 11002");
        bring_loopback_up();
        EXPECT_EQ(echo_to_localhost(), "1: status 0");
        // The raw socket still hears its own request.
        set_ipv4("icmp_echo_ignore_all", "1");
        EXPECT_EQ(echo_to_localhost(), "0: ping failed 11010");
        give_up_root();
        EXPECT_EQ(echo_to_localhost(), "-1: Can't open ICMP handle");
    });
    in_own_network([] {
        bring_loopback_up();
        set_ipv4("ping_group_range", QByteArray::number(getegid()).append(' ').repeated(2));
        give_up_root();
        EXPECT_EQ(echo_to_localhost(), "1: status 0");
    });
}

} // namespace
} // namespace smsbot::net
