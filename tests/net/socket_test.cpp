#include "net/loopback.h"
#include "net/ws_state.h"
#include "support/wine.h"

#include <QTemporaryFile>
#include <QUdpSocket>

#include <future>

namespace smsbot::net {
namespace {

using sockets = loopback;

// What a send says once the peer has reset the connection: Windows keeps saying so, while the host's EPIPE
// stands for a socket that has been shut down.
#ifdef _WIN32
constexpr ws_error peer_gone = wsaeconnreset;
#else
constexpr ws_error peer_gone = wsaeshutdown;
#endif

TEST_F(sockets, carry_a_stream_between_two_ends_that_know_each_other)
{
    const socket& listener = listening();
    const socketstream client;
    ASSERT_EQ(client.of_connect(localhost, port_of(listener)), 0);
    EXPECT_EQ(error_of(client.of_connect(localhost, port_of(listener))), wsaeisconn);

    quint32 address = 0;
    qint16 port = 0;
    socket server;
    server.of_set_handle(listener.of_accept(address, port));
    EXPECT_EQ(std::pair(address, port), std::pair(localhost, port_of(client)));
    EXPECT_EQ(client.of_getpeername(address, port), 0);
    EXPECT_EQ(port, port_of(listener));

    EXPECT_EQ(client.of_send(QByteArray("ab\0cdef", 7), 5, 0), 5);
    EXPECT_EQ(receive(server, 2, msg_peek), "ab");
    quint32 waiting = 0;
    EXPECT_EQ(server.of_ioctlsocket(fionread, waiting), 0);
    EXPECT_EQ(waiting, 5U);
    EXPECT_EQ(receive(server), QByteArray("ab\0cd", 5));

    EXPECT_EQ(client.of_shutdown(sd_send), 0);
    EXPECT_EQ(receive(server), "");
    EXPECT_EQ(server.of_send("bye", 3, 0), 3);
    EXPECT_EQ(receive(client), "bye");
    EXPECT_EQ(server.of_closesocket() + client.of_closesocket(), 0);
}

TEST_F(sockets, carry_datagrams_and_report_one_that_does_not_fit)
{
    const socket& from = bound(sock_dgram);
    const socket& to = bound(sock_dgram);
    for (const qint16 length : {5, 5, 0})
        ASSERT_EQ(from.of_sendto("hello", length, 0, localhost, port_of(to)), length);

    QByteArray buffer = "........";
    quint32 address = 0;
    qint16 port = 0;
    EXPECT_EQ(error_of(to.of_recv(buffer, 3, 0)), wsaemsgsize);
    EXPECT_EQ(buffer, "hel.....");
    EXPECT_EQ(to.of_recvfrom(buffer, 8, 0, address, port), 5);
    EXPECT_EQ(buffer, "hello...");
    EXPECT_EQ(std::pair(address, port), std::pair(localhost, port_of(from)));
    EXPECT_EQ(receive(to), "");
}

TEST_F(sockets, know_their_protocol_and_are_closed_only_on_request)
{
    const quint16 stream = socketstream().of_get_handle();
    socket holder;
    const quint16 datagram = holder.of_create_socket(sock_dgram);
    EXPECT_EQ(holder.ii_protocol(), 17);
    holder.of_set_handle(stream);
    EXPECT_EQ(holder.ii_protocol(), 6);
    EXPECT_EQ(holder.of_closesocket(), 0);
    EXPECT_EQ(holder.of_get_handle(), stream);
    EXPECT_EQ(error_of(holder.of_listen(1)), wsaenotsock);

    holder.of_set_handle(datagram);
    EXPECT_EQ(holder.of_closesocket(), 0);
    EXPECT_EQ(error_of(holder.of_create_socket(99)), wsaesocktnosupport);
    EXPECT_EQ(holder.ii_protocol(), 17);
}

TEST_F(sockets, never_touch_a_descriptor_that_is_not_theirs)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    socket stale;
    stale.of_set_handle(static_cast<quint16>(file.handle()));
    EXPECT_EQ(error_of(stale.of_closesocket()), wsaenotsock);
    EXPECT_TRUE(file.resize(1));

    // Few systems let a process have 65535 descriptors, so the end of the handles is brought down instead.
    const socket& too_high = open();
    const quint16 handle = too_high.of_get_handle();
    EXPECT_EQ(error_of(ws_state::to_handle({0x10000 + handle})), wsaemfile);
    EXPECT_EQ(error_of(ws_state::to_handle({handle}, handle)), wsaemfile);
    EXPECT_EQ(error_of(too_high.of_listen(1)), wsaenotsock);
}

TEST_F(sockets, once_closed_leave_their_old_number_to_whoever_gets_it_next)
{
    // Qt keeps a descriptor of its own from its first socket on.
    QUdpSocket().bind(QHostAddress::LocalHost);
    socket closed;
    const quint16 number = closed.of_create_socket(sock_dgram);
    ASSERT_EQ(closed.of_closesocket(), 0);
    // The system gives out the lowest free number, which another thread may hold for a moment.
    std::unique_ptr<QUdpSocket> others;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        others.reset();
        others = std::make_unique<QUdpSocket>();
        return others->bind(QHostAddress::LocalHost) && others->socketDescriptor() == number;
    }));

    EXPECT_EQ(error_of(closed.of_shutdown(2)), wsaenotsock);
    EXPECT_EQ(error_of(closed.of_closesocket()), wsaenotsock);
    socket taken_over;
    taken_over.of_set_handle(number);
    EXPECT_EQ(error_of(taken_over.of_closesocket()), wsaenotsock);
    EXPECT_EQ(others->writeDatagram("x", 1, QHostAddress::LocalHost, others->localPort()), 1);
    EXPECT_TRUE(others->waitForReadyRead(patience.tv_sec * 1000));
}

// A close on another thread ends a blocking call on the socket as a cancellation does. Until the call has
// returned, no other socket can get the closed one's number, so the call never reads somebody else's data.
TEST_F(sockets, closed_under_a_blocking_call_end_it_before_another_socket_gets_their_number)
{
    QUdpSocket().bind(QHostAddress::LocalHost);
    const std::function<qint32(socket&)> blocking_calls[]{
        [](const socket& waiting) {
            QByteArray buffer(100, ' ');
            return qint32{waiting.of_recv(buffer, 100, 0)};
        },
        [&](socket& waiting) {
            fd_set read{1, {&waiting}};
            return ws.of_select(&read, nullptr, nullptr, patience);
        },
    };
    for (const auto& block : blocking_calls) {
        socket waiting;
        const quint16 number = waiting.of_create_socket(sock_dgram);
        ASSERT_EQ(waiting.of_bind(localhost, 0), 0);
        auto call = std::async(std::launch::async, [&] { return error_of(block(waiting)); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.of_is_blocking() != 0; }));
        ASSERT_EQ(waiting.of_closesocket(), 0);

        std::unique_ptr<QUdpSocket> others;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            others.reset();
            others = std::make_unique<QUdpSocket>();
            return others->bind(QHostAddress::LocalHost) && others->socketDescriptor() == number;
        }));
        ASSERT_EQ(others->writeDatagram("theirs", 6, QHostAddress::LocalHost, others->localPort()), 6);
        EXPECT_EQ(call.get(), wsaeintr);
        ASSERT_TRUE(others->waitForReadyRead(patience.tv_sec * 1000));
        QByteArray received(6, ' ');
        EXPECT_EQ(others->readDatagram(received.data(), 6), 6);
        EXPECT_EQ(received, "theirs");
    }
}

TEST_F(sockets, refuse_a_length_that_the_buffer_does_not_have)
{
    const auto [client, server] = connected_pair();
    ASSERT_EQ(client.of_send("12345678", 8, 0), 8);
    QByteArray buffer = "abcd";
    for (const qint16 length : {5, -1}) {
        EXPECT_EQ(error_of(server.of_recv(buffer, length, 0)), wsaefault);
        EXPECT_EQ(error_of(client.of_send(buffer, length, 0)), wsaefault);
    }
    EXPECT_EQ(error_of(client.of_send(buffer, 4, 0x4000)), wsaeopnotsupp);
    EXPECT_EQ(receive(server), "12345678");
}

TEST_F(sockets, report_a_refused_connection_a_taken_port_and_a_peer_that_has_gone)
{
    const socket& listener = bound();
    const socket& refused = open();
    EXPECT_EQ(error_of(refused.of_connect(localhost, port_of(listener))), wsaeconnrefused);
    listener.of_listen(1);
    EXPECT_EQ(error_of(open().of_bind(localhost, port_of(listener))), wsaeaddrinuse);
    // Windows lets a refused socket try again; Wine's answers every later attempt with WSAECONNABORTED.
    const socket& client = test::under_wine() ? open() : refused;
    ASSERT_EQ(client.of_connect(localhost, port_of(listener)), 0);

    accept(listener).of_closesocket();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.of_send("x", 1, 0) == socket_error; }));
    EXPECT_EQ(error_of(client.of_send("x", 1, 0)), peer_gone);
}

TEST_F(sockets, take_options_by_their_windows_numbers)
{
    const socket& made = open();
    linger record;
    const auto read = [&](qint16 level, qint16 option) {
        qint16 value = -1;
        EXPECT_EQ(made.of_getsockopt(level, option, value, record), 0);
        return value;
    };

    const std::array<qint16, 3> settings[]{{-1, 0x0004, 1}, {-1, 0x0008, 1},    {-1, 0x0020, 1},
                                           {-1, 0x0100, 1}, {-1, 0x1006, 1500}, {6, 1, 1}};
    for (const auto [level, option, value] : settings) {
        EXPECT_EQ(read(level, option), 0) << option;
        EXPECT_EQ(made.of_setsockopt(level, option, value, {}), 0) << option;
        EXPECT_EQ(read(level, option), value) << option;
    }
    made.of_setsockopt(sol_socket, so_rcvbuf, 32767, {});
    EXPECT_EQ(read(sol_socket, so_rcvbuf), 32767);
    EXPECT_EQ(error_of(made.of_setsockopt(sol_socket, 0x7777, 1, {})), wsaenoprotoopt);

    made.of_setsockopt(sol_socket, so_linger, 0, {1, 7});
    read(sol_socket, so_linger);
    EXPECT_THAT(record, testing::FieldsAre(1, 7));
    EXPECT_EQ(read(sol_socket, so_dontlinger), 0);
    made.of_setsockopt(sol_socket, so_dontlinger, 1, {});
    EXPECT_EQ(read(sol_socket, so_dontlinger), 1);
}

TEST_F(sockets, wait_only_in_blocking_mode_and_only_until_their_time_out)
{
    const socket& made = bound(sock_dgram);
    QByteArray buffer = "x";
    made.of_setsockopt(sol_socket, so_rcvtimeo, 10, {});
    for (quint32 non_blocking : {1, 0}) {
        EXPECT_EQ(made.of_ioctlsocket(fionbio, non_blocking), 0);
        EXPECT_EQ(error_of(made.of_recv(buffer, 1, 0)), non_blocking ? wsaewouldblock : wsaetimedout);
    }
}

TEST_F(sockets, block_a_send_until_all_of_it_has_left)
{
    const auto ends = connected_pair();
    ends.first.of_setsockopt(sol_socket, so_sndbuf, 1, {});
    QByteArray sent;
    auto sending = std::async(std::launch::async, [&] {
        for (int n = 100'000; n < 100'050; ++n) {
            const QByteArray block = QByteArray::number(n).repeated(5000);
            EXPECT_EQ(ends.first.of_send(block, 30000, 0), 30000);
            sent += block;
        }
        ends.first.of_shutdown(sd_send);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ws.of_is_blocking() != 0; }));

    QByteArray received;
    for (QByteArray piece; !(piece = receive(ends.second, 30000)).isEmpty() && piece != "failed";)
        received += piece;
    sending.get();
    EXPECT_TRUE(received == sent);
}

TEST_F(sockets, give_up_a_blocking_call_when_it_is_cancelled_or_a_winsock_ends)
{
    const socket& listener = listening();
    const std::function<void()> cancellations[]{[&] { EXPECT_EQ(ws.of_cancel_blocking_call(), 0); },
                                                [] { const winsock short_lived; }};
    for (const auto& cancel : cancellations) {
        EXPECT_EQ(error_of(ws.of_cancel_blocking_call()), wsaeinval);
        auto accepting = std::async(std::launch::async, [&] {
            quint32 address = 0;
            qint16 port = 0;
            return error_of(listener.of_accept(address, port));
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ws.of_is_blocking() != 0; }));
        cancel();
        EXPECT_EQ(accepting.get(), wsaeintr);
        EXPECT_EQ(ws.of_is_blocking(), 0);
    }
}

} // namespace
} // namespace smsbot::net
