#include "platform/text/gbk.h"

namespace smsbot {

QString left_gbk_bytes(QStringView text, qsizetype bytes)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype units = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        bytes -= to_gbk(text.sliced(end, units)).size();
        if (bytes < 0)
            break;
        end += units;
    }
    return text.first(end).toString();
}

} // namespace smsbot
