#include "platform/datawindow/scanner.h"

#include <algorithm>

namespace smsbot {
namespace {

constexpr QChar escape = u'~';

bool is_word_character(QChar c)
{
    return c.isLetterOrNumber() || QStringView(u"_.-").contains(c);
}

} // namespace

QString dw_quoted(QStringView text)
{
    QString quoted = "'";
    for (const QChar c : text) {
        if (c == escape || c == u'\'' || c == u'\t')
            quoted += escape;
        quoted += c;
    }
    return quoted + u'\'';
}

QStringView scanner::rest()
{
    while (position_ < text_.size() && text_[position_].isSpace())
        ++position_;
    return text_.sliced(position_);
}

QStringView scanner::next_word()
{
    const QStringView text = rest();
    return {text.begin(), std::ranges::find_if_not(text, is_word_character)};
}

bool scanner::at_end()
{
    return rest().isEmpty();
}

bool scanner::take(QStringView symbol)
{
    if (!rest().startsWith(symbol))
        return false;
    position_ += symbol.size();
    return true;
}

void scanner::expect(QStringView symbol)
{
    if (!take(symbol))
        refuse("缺少 " + symbol.toString());
}

bool scanner::take_keyword(QStringView keyword)
{
    if (next_word().compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    position_ += keyword.size();
    return true;
}

QString scanner::word()
{
    const QStringView found = next_word();
    if (found.isEmpty())
        refuse("缺少名称或数值");
    position_ += found.size();
    return found.toString();
}

std::optional<scanner::string> scanner::take_string()
{
    if (!take(u"'") && !take(u"\""))
        return std::nullopt;

    const QChar quote = text_[position_ - 1];
    string result;
    while (position_ < text_.size()) {
        QChar c = text_[position_++];
        if (c == quote)
            return result;
        if (c == u'\t' && result.tab < 0)
            result.tab = result.text.size();
        if (c == escape && position_ < text_.size())
            c = text_[position_++];
        result.text += c;
    }
    refuse("引号没有结束");
}

void scanner::refuse(const QString& reason) const
{
    throw dw_refusal{QString("第 %1 个字符处语法错误：%2").arg(position_ + 1).arg(reason)};
}

} // namespace smsbot
