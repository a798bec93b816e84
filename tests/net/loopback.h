#pragma once

#include "net/socketstream.h"
#include "net/winsock.h"
#include "net/ws_message.h"
#include "support/printers.h"

#include <QTest>

#include <deque>

namespace smsbot::net {

inline constexpr quint32 localhost = 0x0100007F;
// The resolver refuses an empty label by itself, without asking a name server.
inline const QString impossible_host = "no..such..host";
// Only reached when a test is about to fail.
inline constexpr timeval patience{20, 0};

// A window that keeps the messages it gets.
struct inbox : QObject {
    struct letter {
        quint16 message = 0;
        quint16 handle = 0;
        quint16 detail = 0;
        qint16 error = 0;

        bool operator==(const letter&) const = default;
        friend void PrintTo(const letter& it, std::ostream* out)
        {
            *out << testing::PrintToString(std::tuple(it.message, it.handle, it.detail, it.error));
        }
    };

    void customEvent(QEvent* event) override
    {
        ASSERT_EQ(event->type(), ws_message::event_type);
        const auto& got = static_cast<ws_message&>(*event);
        letters.push_back({got.message, got.wparam, ws_library::WSAGetSelectEvent(got.lparam),
                           ws_library::WSAGetSelectError(got.lparam)});
    }

    letter next()
    {
        if (!QTest::qWaitFor([&] { return !letters.empty(); }, patience.tv_sec * 1000))
            return {};
        const letter first = letters.front();
        letters.pop_front();
        return first;
    }

    std::deque<letter> letters;
};

// The started library, and sockets on 127.0.0.1.
class loopback : public testing::Test {
protected:
    ~loopback() override
    {
        for (const socket& made : sockets_)
            made.of_closesocket();
        ws.of_cleanup();
    }

    socket& open(qint16 type = sock_stream)
    {
        sockets_.emplace_back().of_create_socket(type);
        return sockets_.back();
    }

    socket& bound(qint16 type = sock_stream)
    {
        socket& made = open(type);
        EXPECT_EQ(made.of_bind(localhost, 0), 0);
        return made;
    }

    socket& listening()
    {
        socket& made = bound();
        EXPECT_EQ(made.of_listen(5), 0);
        return made;
    }

    socket& accept(const socket& listener)
    {
        quint32 address = 0;
        qint16 port = 0;
        sockets_.emplace_back().of_set_handle(listener.of_accept(address, port));
        return sockets_.back();
    }

    std::pair<socket&, socket&> connected_pair()
    {
        const socket& listener = listening();
        socket& client = open();
        EXPECT_EQ(client.of_connect(localhost, port_of(listener)), 0);
        return {client, accept(listener)};
    }

    static qint16 port_of(const socket& made)
    {
        quint32 address = 0;
        qint16 port = 0;
        EXPECT_EQ(made.of_getsockname(address, port), 0);
        return port;
    }

    static QByteArray receive(const socket& from, qint16 length = 100, qint16 flags = 0)
    {
        QByteArray buffer(length, ' ');
        const qint16 bytes = from.of_recv(buffer, length, flags);
        return bytes == socket_error ? "failed" : buffer.first(bytes);
    }

    static void stop_blocking(const socket& made)
    {
        quint32 on = 1;
        EXPECT_EQ(made.of_ioctlsocket(fionbio, on), 0);
    }

    // The reason when the result is a failure.
    qint16 error_of(qint32 result) const
    {
        return result == socket_error || result == invalid_socket ? ws.of_getlasterror() : qint16{no_error};
    }

    winsock ws;

private:
    std::deque<socket> sockets_;
};

} // namespace smsbot::net
