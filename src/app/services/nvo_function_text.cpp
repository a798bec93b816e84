#include "app/services/nvo_function.h"

#include <QStringList>

namespace smsbot {

nullable_text nvo_function::of_get_field(const nullable_text& text, QChar separator, int n) const
{
    if (!text)
        return n == 1 ? std::nullopt : nullable_text(QString());
    return n < 1 ? QString() : text->split(separator).value(n - 1);
}

} // namespace smsbot
