#include "net/loopback.h"
#include "platform/runtime/script_error.h"
#include "support/wine.h"

#include <future>
#include <span>

namespace smsbot::net {
namespace {

using testing::ElementsAre;
using letter = inbox::letter;
using selecting = loopback;

TEST_F(selecting, moves_the_ready_sockets_to_the_front_in_their_order)
{
    // Against the order of their handles.
    socket &s4 = bound(sock_dgram), &s3 = bound(sock_dgram), &s2 = bound(sock_dgram), &s1 = bound(sock_dgram);
    for (socket* ready : {&s4, &s2}) {
        s1.of_sendto("x", 1, 0, localhost, port_of(*ready));
        receive(*ready, 1, msg_peek);
    }

    fd_set read{4, {&s1, &s2, &s3, &s4}};
    fd_set write{2, {&s3, &s2}};
    fd_set error{1, {&s2}};
    EXPECT_EQ(ws.of_select(&read, &write, &error, patience), 4);
    EXPECT_THAT((std::array{read.fd_count, write.fd_count, error.fd_count}), ElementsAre(2, 2, 0));
    EXPECT_THAT(std::span(read.fd_array).first(4), ElementsAre(&s2, &s4, &s3, &s4));
    EXPECT_THAT(std::span(write.fd_array).first(2), ElementsAre(&s3, &s2));
}

TEST_F(selecting, empties_the_sets_at_the_time_out_and_leaves_them_on_failure)
{
    socket& unconnected = open();
    fd_set read{1, {&unconnected}};
    fd_set write = read;
    EXPECT_EQ(ws.of_select(&read, &write, nullptr, {0, 1000}), 0);
    EXPECT_EQ(read.fd_count + write.fd_count, 0);
    EXPECT_EQ(read.fd_array[0], &unconnected);
    EXPECT_EQ(error_of(ws.of_select(&read, nullptr, nullptr, patience)), wsaeinval);

    read.fd_count = 1;
    unconnected.of_closesocket();
    EXPECT_EQ(error_of(ws.of_select(&read, nullptr, nullptr, patience)), wsaenotsock);
    EXPECT_EQ(read.fd_count, 1);
}

TEST_F(selecting, finds_a_refused_connection_and_urgent_data_in_the_error_set)
{
    socket& refused = open();
    stop_blocking(refused);
    ASSERT_EQ(error_of(refused.of_connect(localhost, port_of(bound()))), wsaewouldblock);
    fd_set write{1, {&refused}};
    fd_set error = write;
    EXPECT_EQ(ws.of_select(nullptr, &write, &error, patience), 1);
    EXPECT_EQ(error.fd_count, 1);

    const auto [client, server] = connected_pair();
    client.of_send("!", 1, msg_oob);
    error = {1, {&server}};
    EXPECT_EQ(ws.of_select(nullptr, nullptr, &error, patience), 1);
    quint32 all_read = 7;
    server.of_ioctlsocket(siocatmark, all_read);
    EXPECT_EQ(all_read, 0U);
    EXPECT_EQ(receive(server, 1, msg_oob), "!");
    // Wine's SIOCATMARK still says that urgent data waits once it has been read.
    if (test::under_wine())
        return;
    server.of_ioctlsocket(siocatmark, all_read);
    EXPECT_EQ(all_read, 1U);
}

TEST_F(selecting, takes_a_full_set_and_refuses_a_broken_one)
{
    fd_set set{128};
    set.fd_array.fill(&open(sock_dgram));
    EXPECT_EQ(ws.of_select(nullptr, &set, nullptr, patience), 128);

    const auto fails_with = [](error_number number) {
        return testing::Throws<script_error>(testing::Property(&script_error::number, number));
    };
    const auto select = [&] { ws.of_select(nullptr, &set, nullptr, patience); };
    set.fd_array[127] = nullptr;
    EXPECT_THAT(select, fails_with(error_number::null_object));
    for (const qint16 count : {129, -1}) {
        set.fd_count = count;
        EXPECT_THAT(select, fails_with(error_number::out_of_bounds));
        ws_fd_set handles{count};
        EXPECT_EQ(error_of(ws_library::wswsselect(&handles, nullptr, nullptr, patience)), wsaeinval);
    }
}

class async_selecting : public loopback {
protected:
    static constexpr quint16 message = 1030;

    static letter event(const socket& on, quint16 what, qint16 error = no_error)
    {
        return {message, on.of_get_handle(), what, error};
    }

    // One round for the notifiers and one for what they post.
    bool is_quiet()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return window.letters.empty();
    }

    inbox window;
};

TEST_F(async_selecting, follows_a_server_from_accept_to_close_with_one_message_at_a_time)
{
    const socket& listener = bound();
    ASSERT_EQ(listener.of_async_select(&window, message, fd_accept | fd_read | fd_oob | fd_close), 0);
    EXPECT_TRUE(is_quiet());
    listener.of_listen(1);
    const socket& client = open();
    client.of_connect(localhost, port_of(listener));
    ASSERT_EQ(window.next(), event(listener, fd_accept));

    const socket& server = accept(listener);
    EXPECT_EQ(receive(server), "failed");
    client.of_send("!", 1, msg_oob);
    EXPECT_EQ(window.next(), event(server, fd_oob));
    EXPECT_EQ(receive(server, 1, msg_oob), "!");

    client.of_send("ab", 2, 0);
    client.of_closesocket();
    for (const char* piece : {"a", "b"}) {
        EXPECT_EQ(window.next(), event(server, fd_read));
        EXPECT_TRUE(is_quiet());
        EXPECT_EQ(receive(server, 1), piece);
    }
    EXPECT_EQ(window.next(), event(server, fd_close));
    EXPECT_EQ(receive(server), "");
    EXPECT_TRUE(is_quiet());
}

TEST_F(async_selecting, follows_a_client_through_refusal_a_full_line_and_a_reset)
{
    const socket& listener = bound();
    const socket& refused = open();
    const qint32 events = fd_connect | fd_write | fd_close;
    ASSERT_EQ(refused.of_async_select(&window, message, events), 0);
    EXPECT_TRUE(is_quiet());
    EXPECT_EQ(error_of(refused.of_connect(localhost, port_of(listener))), wsaewouldblock);
    // Windows tries a refused connection again for a second or more, Wine not at all: it refuses before the
    // watch, armed again by the attempt, is selected again on the event loop's next turn, and tells of the
    // refusal only a selection that was in place. Nor may a refused socket of Wine's try again.
    const bool under_wine = test::under_wine();
    if (!under_wine) {
        EXPECT_EQ(window.next(), event(refused, fd_connect, wsaeconnrefused));
    }
    const socket& client = under_wine ? open() : refused;
    ASSERT_EQ(client.of_async_select(&window, message, events), 0);

    listener.of_listen(1);
    client.of_connect(localhost, port_of(listener));
    ASSERT_EQ(window.next(), event(client, fd_connect));
    EXPECT_EQ(window.next(), event(client, fd_write));
    EXPECT_TRUE(is_quiet());

    const socket& server = accept(listener);
    const QByteArray block(30000, 'x');
    qint64 on_the_line = 0;
    for (qint16 sent = 0; (sent = client.of_send(block, 30000, 0)) > 0;)
        on_the_line += sent;
    EXPECT_EQ(ws.of_getlasterror(), wsaewouldblock);
    while (on_the_line > 0)
        on_the_line -= receive(server, 30000).size();
    EXPECT_EQ(window.next(), event(client, fd_write));

    server.of_setsockopt(sol_socket, so_linger, 0, {1, 0});
    server.of_closesocket();
    // Wine reads a reset as an orderly close.
    EXPECT_EQ(window.next(), event(client, fd_close, under_wine ? no_error : wsaeconnreset));
}

TEST_F(async_selecting, ends_on_request_with_the_socket_and_with_the_window)
{
    const socket& made = bound(sock_dgram);
    made.of_sendto("x", 1, 0, localhost, port_of(made));
    made.of_async_select(&window, message, fd_read);
    EXPECT_EQ(window.next(), event(made, fd_read));
    quint32 off = 0;
    EXPECT_EQ(error_of(made.of_ioctlsocket(fionbio, off)), wsaeinval);

    EXPECT_EQ(made.of_async_select(&window, 0, 0), 0);
    EXPECT_EQ(receive(made, 1, msg_peek), "x");
    EXPECT_TRUE(is_quiet());

    made.of_async_select(std::make_unique<inbox>().get(), message, fd_read);
    EXPECT_EQ(made.of_ioctlsocket(fionbio, off), 0);

    made.of_async_select(&window, message, fd_write);
    made.of_closesocket();
    EXPECT_EQ(open(sock_dgram).of_get_handle(), made.of_get_handle());
    EXPECT_TRUE(is_quiet());
}

TEST_F(async_selecting, ends_when_the_socket_is_closed_on_another_thread)
{
    const socket& made = bound(sock_dgram);
    const quint16 number = made.of_get_handle();
    made.of_async_select(&window, message, fd_read);
    EXPECT_EQ(std::async(std::launch::async, [&] { return made.of_closesocket(); }).get(), 0);
    // The window's thread has its turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(is_quiet());

    // A socket that gets the number next is not watched for the window.
    const socket& next = bound(sock_dgram);
    ASSERT_EQ(next.of_get_handle(), number);
    next.of_sendto("x", 1, 0, localhost, port_of(next));
    EXPECT_EQ(receive(next, 1, msg_peek), "x");
    EXPECT_TRUE(is_quiet());
}

} // namespace
} // namespace smsbot::net
