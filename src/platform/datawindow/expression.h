#pragma once

#include "platform/text/decimal.h"

#include <QStringList>

#include <functional>
#include <variant>

namespace smsbot {

// Null, a number or a text, which is also how they sort. A comparison gives 1 or 0.
using dw_value = std::variant<std::monostate, decimal, QString>;

// Empty for null.
QString to_text(const dw_value& value);

// What an expression can see.
class expression_scope {
public:
    virtual int GetRow() const = 0;
    virtual QString Describe(const QString& property) const = 0;
    // The row counts from 1, the column's index from 0.
    virtual dw_value column_value(int row, int index) const = 0;

protected:
    ~expression_scope() = default;
};

using expression = std::function<dw_value(const expression_scope&, int row)>;

// Numbers, strings, the given columns, comparisons, getrow(), currentrow(), lower(text), describe(text),
// if(test, a, b) and case(value when a then b ... else c). Throws dw_refusal.
expression parse_expression(QStringView text, const QStringList& columns);

} // namespace smsbot
