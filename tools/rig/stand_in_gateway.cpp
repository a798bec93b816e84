#include "rig/stand_in_gateway.h"

#include "platform/text/gbk.h"

namespace smsbot::rig {
namespace {

// Empty when the peer only came to see whether we are there.
QByteArray read_target(const loopback_socket& peer)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        const QByteArray more = peer.read();
        if (more.isEmpty())
            return {};
        head += more;
    }
    return head.split(' ').value(1);
}

received_sms decode(const QByteArray& target)
{
    received_sms sms{.target = target};
    for (QByteArray& pair : target.sliced(target.indexOf('?') + 1).split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QString value =
            from_gbk(QByteArray::fromPercentEncoding(pair.replace('+', ' ').sliced(equals + 1)));
        if (key == "to" || key == "mobile")
            sms.mobile = value;
        else if (key == "content")
            sms.text = value;
    }
    return sms;
}

QByteArray http_answer(const gateway_reply& reply)
{
    const QByteArray redirection = reply.status / 100 == 3 ? "Location: /elsewhere\r\n" : "";
    return "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n" + redirection +
           "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
           reply.body;
}

} // namespace

gateway_reply gateway_reply::accepting(const received_sms& sms)
{
    return {.body = sms.target.contains("?id=") ? "000/Send:1" : "1"};
}

void stand_in_gateway::start()
{
    listener_.emplace(loopback_socket::bound_to(reserved_port_.port()));
    listener_->listen();
    thread_ = std::thread([this] { serve(); });
}

void stand_in_gateway::stop()
{
    if (!listener_)
        return;
    listener_->shut_down();
    thread_.join();
    listener_.reset();
}

QString stand_in_gateway::host() const
{
    return QString("127.0.0.1:%1").arg(reserved_port_.port());
}

void stand_in_gateway::respond_with(responder respond)
{
    const std::lock_guard lock(mutex_);
    respond_ = std::move(respond);
}

void stand_in_gateway::always(const gateway_reply& reply)
{
    respond_with([reply](const received_sms&) { return reply; });
}

std::vector<received_sms> stand_in_gateway::received() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

QStringList stand_in_gateway::take_messages()
{
    const std::lock_guard lock(mutex_);
    QStringList messages;
    for (const received_sms& sms : std::exchange(received_, {}))
        messages << sms.mobile + u';' + sms.text;
    return messages;
}

void stand_in_gateway::serve()
{
    std::vector<loopback_socket> left_hanging;
    while (loopback_socket peer = listener_->accept()) {
        const QByteArray target = read_target(peer);
        if (target.isEmpty()) {
            ++checks_;
            continue;
        }

        const received_sms sms = decode(target);
        std::unique_lock lock(mutex_);
        received_.push_back(sms);
        const responder respond = respond_;
        lock.unlock();

        const gateway_reply reply = respond(sms);
        if (reply.what == gateway_reply::answer)
            peer.write(http_answer(reply));
        else if (reply.what == gateway_reply::hang)
            left_hanging.push_back(std::move(peer));
    }
}

} // namespace smsbot::rig
