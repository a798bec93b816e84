#pragma once

// Readable failure messages for Qt's and the program's value types.

#include "platform/text/decimal.h"

#include <QDateTime>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

inline void PrintTo(const QDateTime& time, std::ostream* out)
{
    *out << time.toString(Qt::ISODateWithMs).toStdString();
}

namespace smsbot {

inline void PrintTo(const decimal& number, std::ostream* out)
{
    *out << number.to_text().toStdString();
}

} // namespace smsbot
