#pragma once

#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace smsbot {

// The current row of a query, read by column name. Valid only inside the callback that receives it.
class sql_row {
public:
    explicit sql_row(QStringList columns) : columns_(std::move(columns)) {}

    nullable_text text(QAnyStringView column) const;
    std::optional<decimal> number(QAnyStringView column) const;
    // Invalid for NULL.
    QDateTime date_time(QAnyStringView column) const;

    QString text_or_empty(QAnyStringView column) const { return or_empty(text(column)); }
    decimal number_or_zero(QAnyStringView column) const { return number(column).value_or(0); }

    // One for each column, in their order; invalid for NULL. The connection fills them in for each row.
    std::vector<QVariant> values;

private:
    QVariant value(QAnyStringView column) const;

    QStringList columns_;
};

} // namespace smsbot
