#include "app/services/nvo_function.h"
#include "platform/text/gbk.h"

#include <algorithm>

namespace smsbot {
namespace {

constexpr int factor = 3;
constexpr int offset = 2;

// Codes wrap around at 256.
QByteArray shifted(QByteArray bytes, int direction)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 1; i <= n; ++i)
        bytes[i - 1] = static_cast<char>(bytes[i - 1] + (n - i - offset) * direction * factor);
    return bytes;
}

QByteArray reversed(QByteArray bytes)
{
    std::ranges::reverse(bytes);
    return bytes;
}

} // namespace

QByteArray nvo_function::of_encode(const QString& text) const
{
    return reversed(shifted(to_gbk(trim_blanks(text)), -1));
}

QString nvo_function::of_decode(const QByteArray& scrambled) const
{
    // Latin-1 gives every byte a character of its own.
    const QByteArray trimmed = trim_blanks(QString::fromLatin1(scrambled)).toLatin1();
    return from_gbk(shifted(reversed(trimmed), +1));
}

} // namespace smsbot
