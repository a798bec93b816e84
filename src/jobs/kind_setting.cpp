#include "jobs/kind_setting.h"

#include "app/services/gnv_function.h"
#include "platform/text/n_cst_string.h"

namespace smsbot {

kind_setting kind_setting::read(const QString& key)
{
    kind_setting setting;
    setting.key_ = key;
    setting.fields_ = n_cst_string::of_parse_to_array(gnv_function->of_get_mess_parm(key), separator);
    return setting;
}

QString kind_setting::to_value(bool enabled, const QStringList& further_fields)
{
    QStringList fields{enabled ? "1" : "0"};
    // The join leaves empty elements out, which would move every later field forward.
    for (const QString& field : further_fields)
        fields << (is_blank(field) ? " " : field);
    return n_cst_string::of_array_to_string(fields, separator);
}

} // namespace smsbot
