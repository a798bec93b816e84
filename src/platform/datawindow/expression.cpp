#include "platform/datawindow/expression.h"

#include "platform/datawindow/scanner.h"

#include <QScopeGuard>

#include <vector>

namespace smsbot {
namespace {

// Keeps the recursion of parsing and evaluating far from the end of the stack.
constexpr int max_depth = 50;

struct comparison {
    QStringView symbol;
    bool when_less, when_equal, when_greater;
};

// A symbol stands before those that it begins with.
constexpr comparison comparisons[] = {
    {u"<>", true, false, true}, {u"<=", true, true, false}, {u">=", false, true, true},
    {u"<", true, false, false}, {u">", false, false, true}, {u"=", false, true, false},
};

dw_value compare(const comparison& how, const dw_value& a, const dw_value& b)
{
    if (a.index() != b.index() || std::holds_alternative<std::monostate>(a))
        return {};
    const bool holds = a == b ? how.when_equal : a < b ? how.when_less : how.when_greater;
    return decimal(holds ? 1 : 0);
}

bool is_true(const dw_value& value)
{
    const auto* number = std::get_if<decimal>(&value);
    return number && *number != 0;
}

expression constant(dw_value value)
{
    return [value = std::move(value)](const expression_scope&, int) { return value; };
}

class parser {
public:
    parser(QStringView text, const QStringList& columns) : in_(text), columns_(columns) {}

    expression whole_text()
    {
        expression result = term();
        if (!in_.at_end())
            in_.refuse("表达式后有多余的内容");
        return result;
    }

private:
    expression term()
    {
        const auto leave = qScopeGuard([this] { --depth_; });
        if (++depth_ > max_depth)
            in_.refuse("嵌套太深");

        expression left = operand();
        for (const comparison& how : comparisons) {
            if (in_.take(how.symbol)) {
                return [&how, left = std::move(left), right = operand()](const auto& scope, int row) {
                    return compare(how, left(scope, row), right(scope, row));
                };
            }
        }
        return left;
    }

    expression term_before(QStringView symbol)
    {
        expression result = term();
        in_.expect(symbol);
        return result;
    }

    expression operand()
    {
        if (const auto string = in_.take_string())
            return constant(string->text);
        if (in_.take(u"("))
            return term_before(u")");

        const QString word = in_.word().toLower();
        if (in_.take(u"("))
            return call(word);
        if (const auto number = decimal::parse(word))
            return constant(*number);
        const auto index = static_cast<int>(columns_.indexOf(word));
        if (index < 0)
            in_.refuse("没有这一列：" + word);
        return [index](const auto& scope, int row) { return scope.column_value(row, index); };
    }

    expression call(const QString& function)
    {
        if (function == u"if")
            return if_call();
        if (function == u"case")
            return case_call();
        if (function == u"lower") {
            return [text = term_before(u")")](const auto& scope, int row) {
                return to_text(text(scope, row)).toLower();
            };
        }
        if (function == u"describe") {
            return [property = term_before(u")")](const auto& scope, int row) {
                return scope.Describe(to_text(property(scope, row)));
            };
        }
        if (function == u"getrow" && in_.take(u")"))
            return [](const auto&, int row) { return decimal(row); };
        if (function == u"currentrow" && in_.take(u")"))
            return [](const auto& scope, int) { return decimal(scope.GetRow()); };
        in_.refuse("不能这样调用函数：" + function);
    }

    expression if_call()
    {
        const expression test = term_before(u",");
        const expression yes = term_before(u",");
        const expression no = term_before(u")");
        return [=](const auto& scope, int row) { return (is_true(test(scope, row)) ? yes : no)(scope, row); };
    }

    expression case_call()
    {
        const expression subject = term();
        std::vector<std::pair<expression, expression>> branches;
        while (in_.take_keyword(u"when")) {
            expression match = term();
            if (!in_.take_keyword(u"then"))
                in_.refuse("缺少 then");
            branches.emplace_back(std::move(match), term());
        }
        const expression otherwise = in_.take_keyword(u"else") ? term() : constant({});
        in_.expect(u")");

        return [=](const auto& scope, int row) {
            const dw_value value = subject(scope, row);
            for (const auto& [match, result] : branches) {
                if (match(scope, row) == value)
                    return result(scope, row);
            }
            return otherwise(scope, row);
        };
    }

    scanner in_;
    const QStringList& columns_;
    int depth_ = 0;
};

} // namespace

QString to_text(const dw_value& value)
{
    if (const auto* number = std::get_if<decimal>(&value))
        return number->to_text();
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

expression parse_expression(QStringView text, const QStringList& columns)
{
    return parser(text, columns).whole_text();
}

} // namespace smsbot
