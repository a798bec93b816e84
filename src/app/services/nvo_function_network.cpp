#include "app/services/nvo_function.h"

#include "app/services/gnv_winsock.h"
#include "net/nvo_winsock.h"

#include <QRegularExpression>

namespace smsbot {

bool nvo_function::of_is_ip(const nullable_text& text) const
{
    static const QRegularExpression four_parts(
        QRegularExpression::anchoredPattern(R"(0*(\d{1,3})\.0*(\d{1,3})\.0*(\d{1,3})\.0*(\d{1,3}))"));
    const QRegularExpressionMatch match = four_parts.match(trim_blanks(or_empty(text)));
    const auto part = [&](int n) { return match.capturedView(n).toInt(); };
    return match.hasMatch() && part(1) <= 255 && part(2) <= 255 && part(3) <= 255 && part(4) <= 254;
}

QString nvo_function::of_get_host_ip(const QString& host) const
{
    const QList<quint32> addresses = gnv_winsock->of_gethostbyname(host).h_addr_list;
    return addresses.isEmpty() ? QString() : or_empty(gnv_winsock->of_inet_ntoa(addresses.first()));
}

bool nvo_function::of_ping_ip(const QString& address) const
{
    return net::nvo_winsock().of_ping(address);
}

} // namespace smsbot
