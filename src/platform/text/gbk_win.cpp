#include "platform/text/gbk.h"

#include "platform/runtime/script_error.h"

#include <windows.h>

namespace smsbot {
namespace {

// Windows' own GBK, which every Windows has, whether or not Qt was built with ICU.
constexpr UINT gbk_code_page = 936;

script_error conversion_error()
{
    return script_error(error_number::external_call,
                        QString("Windows 不能转换 GBK 编码（错误 %1）。").arg(GetLastError()));
}

// One code point, which may be two UTF-16 units: so that a character GBK lacks becomes one "?", not two.
void append_character(QByteArray& bytes, QStringView character)
{
    const auto* units = reinterpret_cast<const wchar_t*>(character.utf16());
    char converted[8];
    BOOL lacking = FALSE;
    const int size = WideCharToMultiByte(gbk_code_page, WC_NO_BEST_FIT_CHARS, units, int(character.size()),
                                         converted, sizeof converted, nullptr, &lacking);
    if (size <= 0)
        throw conversion_error();
    if (lacking)
        bytes.append('?');
    else
        bytes.append(converted, size);
}

} // namespace

QByteArray to_gbk(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        append_character(bytes, text.sliced(i, units));
        i += units;
    }
    return bytes;
}

QString from_gbk(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const int size = MultiByteToWideChar(gbk_code_page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        throw conversion_error();
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(gbk_code_page, 0, bytes.data(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

} // namespace smsbot
