#pragma once

#include "platform/text/decimal.h"

#include <QDateTime>

#include <optional>
#include <variant>
#include <vector>

namespace smsbot {

// A value bound to a statement. An empty optional and an invalid date-time are NULL; an empty text is not.
class sql_value {
public:
    using content = std::variant<std::monostate, QString, qint64, decimal, QDateTime>;

    sql_value() = default;
    sql_value(QString text) : content_(std::move(text)) {}
    sql_value(const char* text) : content_(QString(text)) {}
    sql_value(qint64 number) : content_(number) {}
    sql_value(int number) : content_(qint64{number}) {}
    sql_value(decimal number) : content_(number) {}
    sql_value(const QDateTime& time) : content_(time.isValid() ? content(time) : content()) {}
    template <class T>
    sql_value(const std::optional<T>& value) : sql_value(value ? sql_value(*value) : sql_value())
    {
    }

    const content& get() const { return content_; }

private:
    content content_;
};

// The value of ":name" in a statement.
struct sql_argument {
    QString name;
    sql_value value;
};

using sql_arguments = std::vector<sql_argument>;

} // namespace smsbot
