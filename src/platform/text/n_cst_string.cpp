#include "platform/text/n_cst_string.h"

namespace smsbot::n_cst_string {

QStringList of_parse_to_array(const nullable_text& source, const QString& separator)
{
    if (is_blank(source))
        return {};
    if (separator.isEmpty())
        return {*source};

    QStringList elements = source->split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (elements.last().isEmpty())
        elements.removeLast();
    return elements;
}

QString of_array_to_string(QStringList elements, const QString& separator)
{
    elements.removeAll(QString());
    return elements.join(separator);
}

} // namespace smsbot::n_cst_string
