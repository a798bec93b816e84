#include "tds/functions.h"

#include "tds/column_type.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace smsbot::tds {
namespace {

// Marks a function's error so that the engine can report SQL Server's number and text in its place.
constexpr auto raised_mark = "tds:raised:";

void raise(sqlite3_context* context, int number, const QString& text)
{
    const QByteArray message = QString("%1%2:%3").arg(raised_mark).arg(number).arg(text).toUtf8();
    sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
}

QString text_of(sqlite3_value* value)
{
    const auto* text = static_cast<const QChar*>(sqlite3_value_text16(value));
    return text ? QString(text, sqlite3_value_bytes16(value) / 2) : QString();
}

void result_text(sqlite3_context* context, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text(context, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

bool is_null(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

QString without_trailing_blanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// One character as the collation sees it: full-width forms as their ASCII letters, and case folded.
QChar folded(QChar c)
{
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        c = QChar(c.unicode() - 0xFEE0);
    return c.toCaseFolded();
}

QString folded(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = folded(c);
    return result;
}

// Times are held as text, some with milliseconds and some without; they compare as the times they are.
QString comparable(const QString& text)
{
    static const QRegularExpression time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)");
    const QString trimmed = without_trailing_blanks(text);
    return time.match(trimmed).hasMatch() ? trimmed + ".000" : folded(trimmed);
}

int compare_as_server(void*, int left_size, const void* left, int right_size, const void* right)
{
    const QString a = comparable(QString::fromUtf8(static_cast<const char*>(left), left_size));
    const QString b = comparable(QString::fromUtf8(static_cast<const char*>(right), right_size));
    return a.compare(b);
}

// A number as T-SQL converts a value to one, or nothing for a text that is no number.
std::optional<std::variant<qint64, double>> number_of(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        break;
    }
    const QString text = text_of(value).trimmed();
    bool ok = false;
    if (const qint64 whole = text.toLongLong(&ok); ok)
        return whole;
    if (const double number = text.toDouble(&ok); ok)
        return number;
    return std::nullopt;
}

double as_double(const std::variant<qint64, double>& number)
{
    return std::holds_alternative<qint64>(number) ? static_cast<double>(std::get<qint64>(number))
                                                  : std::get<double>(number);
}

void conversion_failed(sqlite3_context* context, sqlite3_value* value)
{
    raise(context, 245,
          QString("Conversion failed when converting the nvarchar value '%1' to data type int.")
              .arg(text_of(value)));
}

// a + b: two texts join; otherwise both are numbers.
void plus(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]) || is_null(values[1]))
        return sqlite3_result_null(context);
    if (sqlite3_value_type(values[0]) == SQLITE_TEXT && sqlite3_value_type(values[1]) == SQLITE_TEXT)
        return result_text(context, text_of(values[0]) + text_of(values[1]));
    const auto a = number_of(values[0]);
    const auto b = number_of(values[1]);
    if (!a || !b)
        return conversion_failed(context, a ? values[1] : values[0]);
    if (std::holds_alternative<qint64>(*a) && std::holds_alternative<qint64>(*b))
        return sqlite3_result_int64(context, std::get<qint64>(*a) + std::get<qint64>(*b));
    sqlite3_result_double(context, as_double(*a) + as_double(*b));
}

// a / b, where the third argument says whether either is a DECIMAL: SQLite holds a whole DECIMAL as an
// integer, which would divide as one.
void divide(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]) || is_null(values[1]))
        return sqlite3_result_null(context);
    const auto a = number_of(values[0]);
    const auto b = number_of(values[1]);
    if (!a || !b)
        return conversion_failed(context, a ? values[1] : values[0]);
    if (as_double(*b) == 0)
        return raise(context, 8134, "Divide by zero error encountered.");
    if (sqlite3_value_int(values[2]) == 0 && std::holds_alternative<qint64>(*a) &&
        std::holds_alternative<qint64>(*b))
        return sqlite3_result_int64(context, std::get<qint64>(*a) / std::get<qint64>(*b));
    sqlite3_result_double(context, as_double(*a) / as_double(*b));
}

// CAST(value AS DECIMAL(p, scale)), always held as a REAL so that it divides as a decimal.
void to_decimal(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]))
        return sqlite3_result_null(context);
    const auto number = number_of(values[0]);
    if (!number)
        return raise(context, 8114, "Error converting data type nvarchar to numeric.");
    const double scale = std::pow(10.0, sqlite3_value_int(values[1]));
    sqlite3_result_double(context, std::round(as_double(*number) * scale) / scale);
}

// A time written with one of CONVERT's styles.
std::optional<QString> styled(const QDateTime& time, int style)
{
    const QString month = QLocale::c().monthName(time.date().month(), QLocale::ShortFormat);
    switch (style) {
    case 0:
    case 100: {
        const int hour = time.time().hour() % 12 == 0 ? 12 : time.time().hour() % 12;
        return QString("%1 %2 %3 %4:%5%6")
            .arg(month)
            .arg(time.date().day(), 2)
            .arg(time.date().year())
            .arg(hour, 2)
            .arg(time.time().minute(), 2, 10, QChar(u'0'))
            .arg(time.time().hour() < 12 ? "AM" : "PM");
    }
    case 20:
    case 120:
        return time.toString("yyyy-MM-dd hh:mm:ss");
    case 21:
    case 121:
        return time.toString("yyyy-MM-dd hh:mm:ss.zzz");
    case 23:
        return time.toString("yyyy-MM-dd");
    case 101:
        return time.toString("MM/dd/yyyy");
    case 102:
        return time.toString("yyyy.MM.dd");
    case 108:
        return time.toString("hh:mm:ss");
    case 111:
        return time.toString("yyyy/MM/dd");
    case 112:
        return time.toString("yyyyMMdd");
    case 126:
        return time.toString(time.time().msec() ? "yyyy-MM-ddThh:mm:ss.zzz" : "yyyy-MM-ddThh:mm:ss");
    }
    return std::nullopt;
}

// CAST or CONVERT to a text type: (value, length or -1 for MAX, padded as CHAR is, style or NULL, whether
// the value is a time).
void to_text(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]))
        return sqlite3_result_null(context);
    QString text = text_of(values[0]);
    if (sqlite3_value_type(values[0]) == SQLITE_FLOAT)
        text = QString::number(sqlite3_value_double(values[0]), 'g', 15);
    if (sqlite3_value_int(values[4]) != 0) {
        const int style = is_null(values[3]) ? 0 : sqlite3_value_int(values[3]);
        const std::optional<QDateTime> time = parse_time(text);
        const std::optional<QString> written = time ? styled(*time, style) : std::nullopt;
        if (time && !written)
            return raise(
                context, 281,
                QString("%1 is not a valid style number when converting from datetime to a character "
                        "string.")
                    .arg(style));
        text = written.value_or(text);
    }
    if (const int length = sqlite3_value_int(values[1]); length >= 0) {
        text.truncate(length);
        if (sqlite3_value_int(values[2]) != 0)
            text = text.leftJustified(length, u' ');
    }
    result_text(context, text);
}

std::optional<QDateTime> time_of(sqlite3_value* value)
{
    if (const auto number = number_of(value); number && sqlite3_value_type(value) != SQLITE_TEXT)
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0))
            .addMSecs(std::llround(as_double(*number) * 86'400'000));
    const QString text = text_of(value).trimmed();
    if (auto time = parse_time(text))
        return time;
    if (const QDate day = QDate::fromString(text, "yyyyMMdd"); day.isValid())
        return QDateTime(day, QTime(0, 0));
    return std::nullopt;
}

void time_conversion_failed(sqlite3_context* context)
{
    raise(context, 241, "Conversion failed when converting date and/or time from character string.");
}

// CAST(value AS DATETIME), or AS DATE where the second argument says so.
void to_time(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]))
        return sqlite3_result_null(context);
    const std::optional<QDateTime> time = time_of(values[0]);
    if (!time)
        return time_conversion_failed(context);
    result_text(context,
                sqlite3_value_int(values[1]) != 0 ? time->date().toString("yyyy-MM-dd") : time_text(*time));
}

// DATEADD(part, count, time), the part by the name that the rewriter gives it.
void add_to_time(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[1]) || is_null(values[2]))
        return sqlite3_result_null(context);
    const std::optional<QDateTime> time = time_of(values[2]);
    if (!time)
        return time_conversion_failed(context);
    const QString part = text_of(values[0]);
    const qint64 count = sqlite3_value_int64(values[1]);
    const int whole = static_cast<int>(count);
    const QDateTime moved = part == "year"      ? time->addYears(whole)
                            : part == "quarter" ? time->addMonths(3 * whole)
                            : part == "month"   ? time->addMonths(whole)
                            : part == "week"    ? time->addDays(7 * count)
                            : part == "day"     ? time->addDays(count)
                            : part == "hour"    ? time->addSecs(3600 * count)
                            : part == "minute"  ? time->addSecs(60 * count)
                            : part == "second"  ? time->addSecs(count)
                                                : time->addMSecs(count);
    result_text(context, time_text(moved));
}

// One element of a LIKE pattern.
struct pattern_element {
    enum kind_t { character, any_one, any_many, one_of };
    kind_t kind = character;
    QChar c;
    std::vector<std::pair<QChar, QChar>> ranges;
    bool negated = false;

    bool matches(QChar candidate) const
    {
        const QChar folded_candidate = folded(candidate);
        switch (kind) {
        case character:
            return folded(c) == folded_candidate;
        case any_one:
            return true;
        case one_of:
            return negated != std::ranges::any_of(ranges, [&](const auto& range) {
                       return folded(range.first) <= folded_candidate &&
                              folded_candidate <= folded(range.second);
                   });
        case any_many:
            break;
        }
        return false;
    }
};

// The escape is empty where the pattern has none.
std::vector<pattern_element> elements_of(const QString& pattern, const QString& escape)
{
    std::vector<pattern_element> elements;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        const QChar c = pattern[at];
        if (!escape.isEmpty() && c == escape[0] && at + 1 < pattern.size()) {
            elements.push_back({.c = pattern[++at]});
        } else if (c == u'%') {
            if (elements.empty() || elements.back().kind != pattern_element::any_many)
                elements.push_back({.kind = pattern_element::any_many});
        } else if (c == u'_') {
            elements.push_back({.kind = pattern_element::any_one});
        } else if (const qsizetype close = pattern.indexOf(u']', at + 2); c == u'[' && close > at) {
            pattern_element set{.kind = pattern_element::one_of};
            qsizetype inner = at + 1;
            if (pattern[inner] == u'^' && inner + 1 < close) {
                set.negated = true;
                ++inner;
            }
            for (; inner < close; ++inner) {
                if (inner + 2 < close && pattern[inner + 1] == u'-') {
                    set.ranges.emplace_back(pattern[inner], pattern[inner + 2]);
                    inner += 2;
                } else {
                    set.ranges.emplace_back(pattern[inner], pattern[inner]);
                }
            }
            elements.push_back(std::move(set));
            at = close;
        } else {
            elements.push_back({.c = c});
        }
    }
    return elements;
}

bool like(const QString& text, const std::vector<pattern_element>& pattern)
{
    // Each element but % takes one character, so the last % is the only one ever to take back.
    size_t t = 0;
    size_t p = 0;
    std::optional<size_t> star;
    size_t star_text = 0;
    while (t < static_cast<size_t>(text.size())) {
        if (p < pattern.size() && pattern[p].kind == pattern_element::any_many) {
            star = p++;
            star_text = t;
        } else if (p < pattern.size() && pattern[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (star) {
            p = *star + 1;
            t = ++star_text;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == pattern_element::any_many)
        ++p;
    return p == pattern.size();
}

// x LIKE pattern ESCAPE e, with a fourth argument for Unicode matching. Unicode matching counts the trailing
// blanks of x; matching VARCHAR with VARCHAR leaves them out.
void like_as_server(sqlite3_context* context, int, sqlite3_value** values)
{
    if (is_null(values[0]) || is_null(values[1]))
        return sqlite3_result_null(context);
    QString text = text_of(values[0]);
    if (sqlite3_value_int(values[3]) == 0)
        text = without_trailing_blanks(text);
    const QString escape = text_of(values[2]);
    if (!is_null(values[2]) && escape.size() != 1)
        return raise(
            context, 506,
            QString("The invalid escape character \"%1\" was specified in a LIKE predicate.").arg(escape));
    sqlite3_result_int(context, like(text, elements_of(text_of(values[1]), escape)) ? 1 : 0);
}

void text_function(sqlite3* database, const char* name, int arguments,
                   QString (*apply)(const QString& text, sqlite3_value** values))
{
    sqlite3_create_function_v2(
        database, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, reinterpret_cast<void*>(apply),
        [](sqlite3_context* context, int count, sqlite3_value** values) {
            for (int i = 0; i < count; ++i)
                if (is_null(values[i]))
                    return sqlite3_result_null(context);
            const auto applied =
                reinterpret_cast<QString (*)(const QString&, sqlite3_value**)>(sqlite3_user_data(context));
            result_text(context, applied(text_of(values[0]), values));
        },
        nullptr, nullptr, nullptr);
}

} // namespace

void add_server_functions(sqlite3* database)
{
    sqlite3_create_collation(database, "tds_ci", SQLITE_UTF8, nullptr, compare_as_server);
    const auto function = [&](const char* name, int arguments, auto call) {
        sqlite3_create_function_v2(database, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   call, nullptr, nullptr, nullptr);
    };
    function("tds_plus", 2, plus);
    function("tds_divide", 3, divide);
    function("tds_decimal", 2, to_decimal);
    function("tds_text", 5, to_text);
    function("tds_datetime", 2, to_time);
    function("tds_dateadd", 3, add_to_time);
    function("tds_like", 4, like_as_server);
    // LEN() leaves out trailing blanks.
    function("tds_len", 1, [](sqlite3_context* context, int, sqlite3_value** values) {
        if (is_null(values[0]))
            return sqlite3_result_null(context);
        sqlite3_result_int64(context, without_trailing_blanks(text_of(values[0])).size());
    });
    // Every table of the stand-in is in dbo, the default schema of its one login.
    function("tds_schema_name", 0, [](sqlite3_context* context, int, sqlite3_value**) {
        sqlite3_result_text(context, "dbo", -1, SQLITE_STATIC);
    });
    function("tds_charindex", 2, [](sqlite3_context* context, int, sqlite3_value** values) {
        if (is_null(values[0]) || is_null(values[1]))
            return sqlite3_result_null(context);
        sqlite3_result_int64(context,
                             text_of(values[1]).indexOf(text_of(values[0]), 0, Qt::CaseInsensitive) + 1);
    });
    sqlite3_create_function_v2(
        database, "getdate", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* context, int, sqlite3_value**) {
            result_text(context, QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz"));
        },
        nullptr, nullptr, nullptr);

    text_function(database, "tds_upper", 1,
                  [](const QString& text, sqlite3_value**) { return text.toUpper(); });
    text_function(database, "tds_lower", 1,
                  [](const QString& text, sqlite3_value**) { return text.toLower(); });
    // REPLACE finds what it replaces under the collation, whatever its case.
    text_function(database, "tds_replace", 3, [](const QString& text, sqlite3_value** values) {
        const QString found = text_of(values[1]);
        return found.isEmpty() ? text : QString(text).replace(found, text_of(values[2]), Qt::CaseInsensitive);
    });
    text_function(database, "tds_left", 2, [](const QString& text, sqlite3_value** values) {
        return text.left(std::max(0, sqlite3_value_int(values[1])));
    });
    text_function(database, "tds_right", 2, [](const QString& text, sqlite3_value** values) {
        return text.right(std::max(0, sqlite3_value_int(values[1])));
    });
}

std::optional<server_error> raised_error(const QString& message)
{
    static const QRegularExpression raised(QString("%1(\\d+):(.*)$").arg(raised_mark));
    const QRegularExpressionMatch match = raised.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return server_error{match.captured(1).toInt(), 16, match.captured(2)};
}

} // namespace smsbot::tds
