#include "platform/os/balance_decoder.h"

#include "platform/runtime/script_error.h"

#include <QLibrary>

namespace smsbot {

balance_decoder load_balance_decoder_here(const QString& library)
{
    using entry = const char* (*)(const char*);
    QLibrary loaded(library);
    const auto f2 = reinterpret_cast<entry>(loaded.resolve("F2"));
    if (!f2)
        throw script_error(error_number::external_call, "不能调用余额解码函数 F2：" + loaded.errorString());
    return [f2](const QByteArray& stored) -> std::optional<QByteArray> {
        const char* decoded = f2(stored.constData());
        return decoded ? std::optional(QByteArray(decoded)) : std::nullopt;
    };
}

} // namespace smsbot
