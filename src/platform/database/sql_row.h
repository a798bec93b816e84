#pragma once

#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <QDateTime>
#include <QStringList>

class QSqlQuery;

namespace smsbot {

// The current row of a query, read by column name. Valid only inside the callback that receives it.
class sql_row {
public:
    explicit sql_row(const QSqlQuery& query);

    nullable_text text(QAnyStringView column) const;
    std::optional<decimal> number(QAnyStringView column) const;
    // Invalid for NULL.
    QDateTime date_time(QAnyStringView column) const;

    QString text_or_empty(QAnyStringView column) const { return or_empty(text(column)); }
    decimal number_or_zero(QAnyStringView column) const { return number(column).value_or(0); }

private:
    // Invalid for NULL.
    QVariant value(QAnyStringView column) const;

    const QSqlQuery& query_;
    QStringList columns_;
};

} // namespace smsbot
