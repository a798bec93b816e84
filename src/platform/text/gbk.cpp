#include "platform/text/gbk.h"

#include "platform/runtime/script_error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace smsbot {
namespace {

template <class Converter>
Converter& gbk_converter()
{
    thread_local Converter converter("GBK", QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        throw script_error(error_number::external_call, "Qt 缺少 GBK 编码支持（需要 ICU）。");
    return converter;
}

} // namespace

QByteArray to_gbk(QStringView text)
{
    return gbk_converter<QStringEncoder>().encode(text);
}

QString from_gbk(QByteArrayView bytes)
{
    return gbk_converter<QStringDecoder>().decode(bytes);
}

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
