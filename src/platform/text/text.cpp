#include "platform/text/text.h"

namespace smsbot {

QString trim_blanks(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text.toString();
}

bool is_blank(const nullable_text& text)
{
    return !text || text->count(u' ') == text->size();
}

} // namespace smsbot
