#pragma once

#include <QString>

// Patterns for "LIKE :pattern ESCAPE '!'", in which every character of the text stands for itself.
namespace smsbot {

inline QString like_beginning_with(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        if (QStringView(u"!%_[").contains(c))
            pattern += u'!';
        pattern += c;
    }
    return pattern + u'%';
}

inline QString like_containing(const QString& text)
{
    return u'%' + like_beginning_with(text);
}

} // namespace smsbot
