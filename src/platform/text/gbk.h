#pragma once

#include <QByteArray>
#include <QString>

namespace smsbot {

// A character that GBK does not have becomes one "?".
QByteArray to_gbk(QStringView text);
QString from_gbk(QByteArrayView bytes);

// The longest beginning of the text that fits into so many GBK bytes. Never splits a character.
QString left_gbk_bytes(QStringView text, qsizetype bytes);

} // namespace smsbot
