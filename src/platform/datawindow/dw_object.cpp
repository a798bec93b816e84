#include "platform/datawindow/dw_object.h"

#include "platform/datawindow/scanner.h"

#include <QRegularExpression>

#include <algorithm>

namespace smsbot {
namespace {

// In the order of dw_kind.
constexpr QStringView kind_names[] = {u"datawindow", u"column", u"compute",
                                      u"text",       u"bitmap", u"roundrectangle"};

constexpr unsigned bit(dw_kind kind)
{
    return 1U << static_cast<unsigned>(kind);
}

constexpr unsigned whole = bit(dw_kind::datawindow);
constexpr unsigned column = bit(dw_kind::column);
constexpr unsigned fields = column | bit(dw_kind::compute);
constexpr unsigned lettered = fields | bit(dw_kind::text);
constexpr unsigned shape = bit(dw_kind::roundrectangle);
constexpr unsigned placed = lettered | shape | bit(dw_kind::bitmap);

enum class form { fixed, text, number, color, flag, band };

struct attribute_rule {
    QStringView name;
    unsigned kinds;
    form takes;
    const char* initial = nullptr;
};

constexpr auto black = "0";
constexpr auto white = "16777215";
constexpr auto no_color = "536870912";

constexpr attribute_rule rules[] = {
    {u"processing", whole, form::number},
    {u"readonly", whole, form::flag, "no"},
    {u"row.resize", whole, form::number, "0"},
    {u"selected.mouse", whole, form::flag, "no"},
    {u"color", whole, form::color, white},
    {u"header.color", whole, form::color, no_color},
    {u"header.height", whole, form::number, "88"},
    {u"header.pointer", whole, form::text},
    {u"detail.color", whole, form::color, no_color},
    {u"detail.height", whole, form::number, "88"},
    {u"summary.color", whole, form::color, no_color},
    {u"table.sort", whole, form::fixed},
    {u"table.updatetable", whole, form::fixed},

    {u"name", whole | placed, form::fixed},
    {u"type", whole | placed, form::fixed},
    {u"band", placed, form::band, "detail"},
    {u"visible", placed, form::number, "1"},
    {u"x", placed, form::number, "0"},
    {u"y", placed, form::number, "0"},
    {u"width", placed, form::number, "0"},
    {u"height", placed, form::number, "0"},
    {u"tag", placed, form::text},
    {u"pointer", placed, form::text},
    {u"moveable", placed, form::number, "0"},
    {u"resizeable", placed, form::number, "1"},
    {u"background.mode", lettered | shape, form::number, "1"},
    {u"background.color", lettered | shape, form::color, white},

    {u"alignment", lettered, form::number, "0"},
    {u"border", lettered, form::number, "0"},
    {u"color", lettered, form::color, black},
    {u"height.autosize", lettered, form::flag, "no"},
    {u"font.face", lettered, form::text, "宋体"},
    {u"font.height", lettered, form::number, "-9"},
    {u"font.weight", lettered, form::number, "400"},
    {u"font.family", lettered, form::number},
    {u"font.pitch", lettered, form::number},
    {u"font.charset", lettered, form::number},

    {u"text", bit(dw_kind::text), form::text},
    {u"filename", bit(dw_kind::bitmap), form::text},
    {u"expression", bit(dw_kind::compute), form::text},
    {u"format", fields, form::text},

    {u"id", column, form::fixed},
    {u"coltype", column, form::fixed},
    {u"tabsequence", column, form::number, "0"},
    {u"edit.style", column, form::fixed},
    {u"edit.format", column, form::text},
    {u"edit.limit", column, form::number, "0"},
    {u"editmask.mask", column, form::text},
    {u"ddlb.limit", column, form::number, "0"},

    {u"ellipsewidth", shape, form::number, "0"},
    {u"ellipseheight", shape, form::number, "0"},
    {u"brush.hatch", shape, form::number, "7"},
    {u"brush.color", shape, form::color, white},
    {u"pen.style", shape, form::number, "0"},
    {u"pen.width", shape, form::number, "5"},
    {u"pen.color", shape, form::color, black},
};

const attribute_rule* rule_for(dw_kind kind, const QString& name)
{
    const auto* found = std::ranges::find_if(
        rules, [&](const attribute_rule& rule) { return (rule.kinds & bit(kind)) && rule.name == name; });
    return found == std::end(rules) ? nullptr : found;
}

// The value as Describe will answer it; nothing when it is not of that form.
std::optional<QString> normalised(form takes, const QString& value)
{
    static const QRegularExpression band(R"(^(header(\.\d+)?|detail|summary|footer|foreground)$)");
    const QString word = value.trimmed().toLower();
    bool valid = false;
    switch (takes) {
    case form::text:
        return value;
    case form::number:
    case form::color: {
        const int number = takes == form::number ? word.toShort(&valid) : word.toInt(&valid);
        return valid ? std::optional(QString::number(number)) : std::nullopt;
    }
    case form::flag:
        valid = word == u"yes" || word == u"no";
        break;
    case form::band:
        valid = band.match(word).hasMatch();
        break;
    case form::fixed:
        break;
    }
    return valid ? std::optional(word) : std::nullopt;
}

} // namespace

std::optional<dw_kind> kind_named(QStringView name)
{
    const auto* found = std::ranges::find(kind_names, name);
    if (found == std::end(kind_names))
        return std::nullopt;
    return static_cast<dw_kind>(found - kind_names);
}

dw_object::dw_object(dw_kind kind) : kind_(kind)
{
    set("type", kind_names[static_cast<int>(kind)].toString());
    for (const attribute_rule& rule : rules) {
        if ((rule.kinds & bit(kind)) && rule.initial)
            set(rule.name.toString(), rule.initial);
    }
}

dw_value dw_object::value_in_row(const QString& name, const expression_scope& scope, int row) const
{
    const auto found = attributes_.constFind(name);
    if (found == attributes_.cend())
        return {};
    const dw_value computed = found->formula ? found->formula(scope, row) : dw_value();
    const bool has_default = name != u"expression";
    return std::holds_alternative<std::monostate>(computed) && has_default ? found->value : computed;
}

QString dw_object::describe(const QString& name) const
{
    const auto found = attributes_.constFind(name);
    if (found == attributes_.cend())
        return rule_for(kind_, name) ? "?" : "!";
    return found->formula_text.isEmpty() ? found->value : found->value + u'\t' + found->formula_text;
}

void dw_object::assign(const QString& name, attribute given)
{
    const attribute_rule* rule = rule_for(kind_, name);
    if (!rule)
        throw dw_refusal{"没有这个属性：" + name};
    const auto value = normalised(rule->takes, given.value);
    if (!value)
        throw dw_refusal{QString("属性 %1 不能设为：%2").arg(name, given.value)};
    given.value = *value;
    attributes_[name] = std::move(given);
}

} // namespace smsbot
