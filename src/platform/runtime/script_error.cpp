#include "platform/runtime/script_error.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace smsbot {

script_error::script_error(error_number number, const QString& text, std::source_location where)
    : std::runtime_error(text.toStdString()), number_(number), where_(where)
{
}

QString script_error::object() const
{
    return QFileInfo(QString::fromUtf8(where_.file_name())).baseName();
}

QString script_error::event() const
{
    static const QRegularExpression name_before_arguments(R"(([\w~]+)\()");
    return name_before_arguments.match(QString::fromUtf8(where_.function_name())).captured(1);
}

} // namespace smsbot
