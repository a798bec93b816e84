#pragma once

#include "platform/datawindow/expression.h"

#include <QHash>

#include <optional>

namespace smsbot {

// Colours are red + 256 * green + 65536 * blue. A top byte other than zero makes the value a code.
namespace dw_color {
constexpr int rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

inline constexpr int transparent = 0x20FFFFFF;
// The detail band's way of saying the same.
inline constexpr int none = 0x20000000;
// The desktop's colour for tool tips.
inline constexpr int tool_tip = 0x08000018;
} // namespace dw_color

enum class dw_kind { datawindow, column, compute, text, bitmap, roundrectangle };

// The kind that "create" and the Type attribute call so.
std::optional<dw_kind> kind_named(QStringView name);

// Something in a band, or the DataWindow as a whole, with its attributes. Their names are in lower case.
class dw_object {
public:
    struct attribute {
        QString value;
        // An expression that gives the value row by row, and its text.
        expression formula;
        QString formula_text;
    };

    explicit dw_object(dw_kind kind);

    dw_kind kind() const { return kind_; }
    QString name() const { return text("name"); }
    bool is_field() const { return kind_ == dw_kind::column || kind_ == dw_kind::compute; }
    bool is_in(QStringView band) const { return text("band") == band; }
    // A column's place in the definition, from 0; -1 for any other object.
    int column_index() const { return number("id") - 1; }
    bool has(const QString& name) const { return attributes_.contains(name); }

    // The value that holds where no row is concerned; empty or 0 when there is none.
    QString text(const QString& name) const { return attributes_.value(name).value; }
    int number(const QString& name) const { return text(name).toInt(); }
    bool flag(const QString& name) const { return text(name) == u"yes"; }

    dw_value value_in_row(const QString& name, const expression_scope& scope, int row) const;
    // "!" for an attribute that this kind does not have, "?" for one without a value.
    QString describe(const QString& name) const;

    // Sets what the layer itself knows to be right.
    void set(const QString& name, const QString& value) { attributes_[name] = {value}; }
    void set(const QString& name, int value) { set(name, QString::number(value)); }
    // Sets what a Modify text asks for, or throws dw_refusal.
    void assign(const QString& name, attribute given);

private:
    dw_kind kind_;
    QHash<QString, attribute> attributes_;
};

} // namespace smsbot
