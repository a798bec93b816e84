#include "jobs/kind_setting.h"

#include "app/services/gnv_function.h"
#include "app/services/tell_operator.h"
#include "jobs/notification_kinds.h"
#include "platform/text/n_cst_string.h"

#include <QRegularExpression>
#include <QSet>

namespace smsbot {

kind_setting kind_setting::read(const QString& key)
{
    kind_setting setting;
    setting.key_ = key;
    setting.value_ = or_empty(gnv_function->of_get_mess_parm(key));
    setting.fields_ = n_cst_string::of_parse_to_array(setting.value_, separator);
    return setting;
}

kind_setting kind_setting::read(const notification_kind& kind)
{
    kind_setting setting = read(kind.key);
    setting.kind_ = &kind;
    return setting;
}

std::optional<decimal> kind_setting::number(int number) const
{
    Q_ASSERT(kind_);
    if (!is_set(number))
        return decimal();
    if (const auto parsed = decimal::parse(field(number)))
        return parsed;
    const QString stored = field(number).trimmed();
    static const QRegularExpression figures(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$)");
    const QString fault = figures.match(stored).hasMatch() ? "太大" : "不是数字";
    tell_once(QString("%1的%2“%3”%4，%1短信暂停发送。请改正后保存设置。")
                  .arg(kind_->caption, kind_->field(number).label, stored, fault));
    return std::nullopt;
}

bool kind_setting::has_words(const nullable_text& text) const
{
    Q_ASSERT(kind_);
    // A null text is no blank one: it is recorded as a failure.
    if (!text || !is_blank(text))
        return true;
    tell_once(QString("%1短信除签名外没有内容，未发送。请填写%1的短信内容并保存设置。").arg(kind_->caption));
    return false;
}

void kind_setting::tell_once(const QString& notice) const
{
    // Jobs run on the window's thread only.
    static QSet<QString> told;
    const QString told_as = key_ + u'\n' + value_ + u'\n' + notice;
    if (told.contains(told_as))
        return;
    told.insert(told_as);
    tell_operator(notice);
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
