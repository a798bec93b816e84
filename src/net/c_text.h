#pragma once

#include <QString>

namespace smsbot::net {

// A text for the system's functions. They would stop at a NUL and so answer for another name; a text with one
// becomes empty, which names nothing.
inline QByteArray c_text(const QString& text)
{
    return text.contains(QChar::Null) ? QByteArray() : text.toLocal8Bit();
}

} // namespace smsbot::net
