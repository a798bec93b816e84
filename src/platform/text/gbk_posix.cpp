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

} // namespace smsbot
