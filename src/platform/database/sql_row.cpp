#include "platform/database/sql_row.h"

#include "platform/runtime/script_error.h"
#include "platform/text/display_mask.h"

namespace smsbot {

// A column is nearly always asked for as the statement spells it; otherwise it is found without regard to
// case.
QVariant sql_row::value(QAnyStringView column) const
{
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < columns_.size(); ++i) {
            if (QAnyStringView::compare(columns_[i], column, sensitivity) == 0)
                return values.at(static_cast<std::size_t>(i));
        }
    }
    throw script_error(error_number::database, "查询结果中没有这一列：" + column.toString());
}

nullable_text sql_row::text(QAnyStringView column) const
{
    const QVariant stored = value(column);
    return stored.isValid() ? nullable_text(stored.toString()) : std::nullopt;
}

// SQL Server's decimals arrive as text. SQLite keeps a fraction as a double, whose shortest text is the
// number that was written, up to 15 digits.
std::optional<decimal> sql_row::number(QAnyStringView column) const
{
    const nullable_text digits = text(column);
    return digits ? decimal::parse(*digits) : std::nullopt;
}

QDateTime sql_row::date_time(QAnyStringView column) const
{
    const QVariant stored = value(column);
    return stored.typeId() == QMetaType::QString ? parse_date_time(stored.toString()) : stored.toDateTime();
}

} // namespace smsbot
