#include "net/loopback.h"
#include "support/wine.h"

#include <QThread>
#include <QThreadPool>

namespace smsbot::net {
namespace {

class async_look_ups : public loopback {
protected:
    static constexpr quint16 message = 1025;
    static constexpr qint16 length = 1024;

    quint16 ask_for_tcp(QObject* receiver, qint16 room = length)
    {
        return ws.of_async_getprotobyname(receiver, message, "tcp", buffer, room);
    }

    // The buffer as the request's successful completion leaves it.
    QByteArray answer_to(quint16 request)
    {
        const inbox::letter letter = window.next();
        EXPECT_NE(request, 0);
        EXPECT_EQ(letter, (inbox::letter{message, request, letter.detail, no_error}));
        return std::exchange(buffer, untouched);
    }

    static void let_workers_finish() { QThreadPool::globalInstance()->waitForDone(); }

    const QByteArray untouched{length, '?'};
    QByteArray buffer = untouched;
    inbox window;
};

TEST_F(async_look_ups, give_what_the_blocking_ones_give)
{
    // Wine finds a service by its own name only, not by an alias such as www, and by its port only when the
    // port's low byte is below 128, which 443's is not.
    const bool under_wine = test::under_wine();
    const char* const web = under_wine ? "http" : "www";
    const qint16 port = ws.of_htons(under_wine ? 53 : 443);
    EXPECT_EQ(ws.of_read_hostent(
                  answer_to(ws.of_async_gethostbyname(&window, message, "localhost", buffer, length))),
              ws.of_gethostbyname("localhost"));
    EXPECT_EQ(
        ws.of_read_hostent(answer_to(ws.of_async_gethostbyaddr(&window, message, localhost, buffer, length))),
        ws.of_gethostbyaddr(localhost));
    EXPECT_EQ(ws.of_read_protoent(answer_to(ask_for_tcp(&window))), ws.of_getprotobyname("tcp"));
    EXPECT_EQ(ws.of_read_protoent(
                  answer_to(ws_library::wsWSAAsyncGetProtoByNumber(&window, message, 17, buffer, length))),
              ws.of_getprotobynumber(17));
    EXPECT_EQ(ws.of_read_servent(
                  answer_to(ws.of_async_getservbyname(&window, message, web, "tcp", buffer, length))),
              ws.of_getservbyname(web, "tcp"));
    EXPECT_EQ(ws.of_read_servent(
                  answer_to(ws.of_async_getservbyport(&window, message, port, "udp", buffer, length))),
              ws.of_getservbyport(port, "udp"));
}

TEST_F(async_look_ups, report_failure_and_the_length_that_would_do)
{
    ws.of_async_gethostbyname(&window, message, impossible_host, buffer, length);
    EXPECT_GE(window.next().error, wsahost_not_found);

    ask_for_tcp(&window, 4);
    const inbox::letter refusal = window.next();
    EXPECT_EQ(refusal.error, wsaenobufs);
    EXPECT_EQ(buffer, untouched);

    const QByteArray filled = answer_to(ask_for_tcp(&window, static_cast<qint16>(refusal.detail)));
    EXPECT_EQ(ws.of_read_protoent(filled).p_proto, 6);
    EXPECT_EQ(filled.sliced(refusal.detail), untouched.sliced(refusal.detail));
}

TEST_F(async_look_ups, never_write_beyond_the_buffer)
{
    EXPECT_EQ(ask_for_tcp(&window, length + 1), 0);
    EXPECT_EQ(ask_for_tcp(&window, -1), 0);
    EXPECT_EQ(ws.of_getlasterror(), wsaefault);
    EXPECT_EQ(ask_for_tcp(nullptr), 0);

    ask_for_tcp(&window);
    buffer = "ab";
    EXPECT_EQ(window.next().error, wsaenobufs);
    EXPECT_EQ(buffer, "ab");
}

TEST_F(async_look_ups, leave_the_buffer_alone_once_cancelled_or_without_their_window)
{
    for (const bool already_answered : {false, true}) {
        auto doomed = std::make_unique<inbox>();
        const quint16 cancelled = ask_for_tcp(&window);
        ask_for_tcp(doomed.get());
        if (already_answered)
            let_workers_finish();
        EXPECT_EQ(ws_library::wsWSACancelAsyncRequest(cancelled), 0);
        doomed.reset();

        let_workers_finish();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.letters.empty());
        EXPECT_EQ(buffer, untouched);
        EXPECT_EQ(error_of(ws_library::wsWSACancelAsyncRequest(cancelled)), wsaeinval);
    }
}

TEST_F(async_look_ups, complete_on_the_thread_of_the_window)
{
    struct witness : QObject {
        void customEvent(QEvent*) override { called_on = QThread::currentThread(); }
        std::atomic<QThread*> called_on = nullptr;
    } elsewhere;
    QThread thread;
    elsewhere.moveToThread(&thread);
    thread.start();

    ask_for_tcp(&elsewhere);
    EXPECT_TRUE(QTest::qWaitFor([&] { return elsewhere.called_on != nullptr; }));
    thread.quit();
    thread.wait();
    EXPECT_EQ(elsewhere.called_on, &thread);
    EXPECT_EQ(ws.of_read_protoent(buffer).p_proto, 6);
}

} // namespace
} // namespace smsbot::net
