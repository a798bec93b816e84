#include "tds/rewriter.h"

#include "tds/functions.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

#include <map>
#include <optional>
#include <set>

namespace smsbot::tds {
namespace {

struct token {
    enum kind_t { word, quoted_name, bracketed, string, wide_string, number, parameter, global, symbol, end };
    kind_t kind = end;
    // As written, with its quotes; a bracketed name or a quoted one without them.
    QString text;
    // Where it starts in the statement.
    qsizetype from = 0;

    bool is(QStringView keyword) const
    {
        return kind == word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool is_symbol(QStringView written) const { return kind == symbol && text == written; }
    bool is_name() const { return kind == word || kind == quoted_name || kind == bracketed; }
};

// Thrown where the statement breaks T-SQL's rules, and caught by rewriter::rewrite.
struct refusal {
    server_error error;
};

server_error syntax_error(const QString& near)
{
    return {102, 15, QString("Incorrect syntax near '%1'.").arg(near)};
}

// The words that T-SQL reserves, which never name a column or start an expression by themselves.
const std::set<QString>& keywords()
{
    static const std::set<QString> words{
        "ADD",        "ALL",         "ALTER",    "AND",      "ANY",     "AS",       "ASC",        "BEGIN",
        "BETWEEN",    "BY",          "CASE",     "CHECK",    "COLLATE", "COMMIT",   "CONSTRAINT", "CONVERT",
        "CREATE",     "CROSS",       "DEFAULT",  "DELETE",   "DESC",    "DISTINCT", "DROP",       "ELSE",
        "END",        "ESCAPE",      "EXCEPT",   "EXEC",     "EXECUTE", "EXISTS",   "FOREIGN",    "FROM",
        "FULL",       "GROUP",       "HAVING",   "IDENTITY", "IF",      "IN",       "INDEX",      "INNER",
        "INSERT",     "INTERSECT",   "INTO",     "IS",       "JOIN",    "KEY",      "LEFT",       "LIKE",
        "NOT",        "NULL",        "ON",       "OR",       "ORDER",   "OUTER",    "OVER",       "PRIMARY",
        "REFERENCES", "RIGHT",       "ROLLBACK", "SELECT",   "SET",     "TABLE",    "THEN",       "TOP",
        "TRAN",       "TRANSACTION", "UNION",    "UNIQUE",   "UPDATE",  "VALUES",   "VIEW",       "WHEN",
        "WHERE",      "WITH"};
    return words;
}

bool is_keyword(const token& each)
{
    return each.kind == token::word && keywords().contains(each.text.toUpper());
}

// SQLite's own words, which SQLite would take as written and SQL Server refuses where they stand.
bool sqlite_only(const token& each, const token& next)
{
    static const std::set<QString> words{"LIMIT",  "OFFSET",    "GLOB",          "REGEXP", "NOTNULL",
                                         "PRAGMA", "RETURNING", "AUTOINCREMENT", "VACUUM", "ATTACH"};
    if (each.kind != token::word)
        return false;
    const QString upper = each.text.toUpper();
    // x ISNULL is SQLite's IS NULL; ISNULL(x, y) is T-SQL's COALESCE.
    return words.contains(upper) || (upper == "ISNULL" && !next.is_symbol(u"("));
}

std::vector<token> tokens_of(const QString& statement)
{
    std::vector<token> tokens;
    const qsizetype size = statement.size();
    // The end of a quoted part that starts after its opening quote at `from`, past its closing quote.
    const auto closing = [&](QChar quote, qsizetype from) {
        for (qsizetype at = from; at < size; ++at) {
            if (statement[at] != quote)
                continue;
            if (at + 1 < size && statement[at + 1] == quote) {
                ++at;
                continue;
            }
            return at + 1;
        }
        throw refusal{
            {105, 15,
             QString("Unclosed quotation mark after the character string '%1'.").arg(statement.mid(from))}};
    };
    const auto unquoted = [](QString text, QChar quote) { return text.replace(QString(2, quote), quote); };
    const auto is_word_character = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
    };

    for (qsizetype at = 0; at < size;) {
        const QChar c = statement[at];
        const QStringView two = QStringView(statement).mid(at, 2);
        const size_t before = tokens.size();
        const qsizetype start = at;
        if (c.isSpace()) {
            ++at;
        } else if (two == u"--") {
            const qsizetype end = statement.indexOf(u'\n', at);
            at = end < 0 ? size : end;
        } else if (two == u"/*") {
            const qsizetype end = statement.indexOf(u"*/", at + 2);
            at = end < 0 ? size : end + 2;
        } else if ((c == u'N' || c == u'n') && at + 1 < size && statement[at + 1] == u'\'') {
            const qsizetype end = closing(u'\'', at + 2);
            tokens.push_back({token::wide_string, statement.mid(at + 1, end - at - 1)});
            at = end;
        } else if (c == u'\'') {
            const qsizetype end = closing(u'\'', at + 1);
            tokens.push_back({token::string, statement.mid(at, end - at)});
            at = end;
        } else if (c == u'"' || c == u'[') {
            const QChar close = c == u'"' ? u'"' : u']';
            const qsizetype end = closing(close, at + 1);
            tokens.push_back({c == u'"' ? token::quoted_name : token::bracketed,
                              unquoted(statement.mid(at + 1, end - at - 2), close)});
            at = end;
        } else if (c.isDigit() || (c == u'.' && at + 1 < size && statement[at + 1].isDigit())) {
            static const QRegularExpression number(R"(\d*\.?\d*([eE][+-]?\d+)?)");
            const QRegularExpressionMatch match = number.match(statement, at, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchorAtOffsetMatchOption);
            tokens.push_back({token::number, match.captured()});
            at = match.capturedEnd();
        } else if (c == u'@') {
            const bool global = two == u"@@";
            qsizetype end = at + (global ? 2 : 1);
            while (end < size && is_word_character(statement[end]))
                ++end;
            tokens.push_back({global ? token::global : token::parameter, statement.mid(at, end - at)});
            at = end;
        } else if (is_word_character(c)) {
            qsizetype end = at + 1;
            while (end < size && is_word_character(statement[end]))
                ++end;
            tokens.push_back({token::word, statement.mid(at, end - at)});
            at = end;
        } else if (two == u"<>" || two == u"!=" || two == u"<=" || two == u">=" || two == u"!<" ||
                   two == u"!>") {
            tokens.push_back({token::symbol, two.toString()});
            at += 2;
        } else if (QStringView(u"(),.;+-*/%=<>&|^~").contains(c)) {
            tokens.push_back({token::symbol, QString(c)});
            ++at;
        } else {
            throw refusal{syntax_error(QString(c))};
        }
        if (tokens.size() > before)
            tokens.back().from = start;
    }
    return tokens;
}

// What the rewriter knows of an expression's type: enough to pick the operator or the comparison.
enum class kind { unknown, narrow_text, wide_text, whole, decimal, time };

bool is_text(kind k)
{
    return k == kind::narrow_text || k == kind::wide_text;
}

bool is_number(kind k)
{
    return k == kind::whole || k == kind::decimal;
}

// The type of an expression that combines these, as SQL Server's precedence of types gives it.
kind combined(std::initializer_list<kind> kinds)
{
    const auto any = [&](kind k) { return std::ranges::find(kinds, k) != kinds.end(); };
    for (const kind k : {kind::time, kind::decimal, kind::whole, kind::wide_text, kind::narrow_text})
        if (any(k))
            return k;
    return kind::unknown;
}

kind kind_of(const column_type& type)
{
    switch (type.kind) {
    case column_type::varchar:
        return kind::narrow_text;
    case column_type::nvarchar:
    case column_type::nchar:
        return kind::wide_text;
    case column_type::decimal:
    case column_type::floating:
        return kind::decimal;
    case column_type::datetime:
        return kind::time;
    case column_type::bigint:
    case column_type::integer:
    case column_type::smallint:
    case column_type::bit:
        return kind::whole;
    }
    return kind::unknown;
}

struct piece {
    QString sql;
    kind type = kind::unknown;
};

// How a built-in function is written in SQLite, and the type of what it gives.
struct function {
    QString sqlite;
    // Empty for the type of its arguments combined.
    std::optional<kind> gives;
};

const std::map<QString, function>& functions()
{
    static const std::map<QString, function> table{
        {"ABS", {"abs", {}}},
        {"AVG", {"avg", {}}},
        {"CHAR", {"char", kind::narrow_text}},
        {"CHARINDEX", {"tds_charindex", kind::whole}},
        {"COALESCE", {"coalesce", {}}},
        {"COUNT", {"count", kind::whole}},
        {"DB_ID", {"db_id", kind::whole}},
        {"DB_NAME", {"db_name", kind::wide_text}},
        {"DENSE_RANK", {"dense_rank", kind::whole}},
        {"GETDATE", {"getdate", kind::time}},
        {"ISNULL", {"ifnull", {}}},
        {"LEFT", {"tds_left", {}}},
        {"LEN", {"tds_len", kind::whole}},
        {"LOWER", {"tds_lower", {}}},
        {"LTRIM", {"ltrim", {}}},
        {"MAX", {"max", {}}},
        {"MIN", {"min", {}}},
        {"NCHAR", {"char", kind::wide_text}},
        {"NULLIF", {"nullif", {}}},
        {"OBJECT_ID", {"tds_object_id", kind::whole}},
        {"RANK", {"rank", kind::whole}},
        {"REPLACE", {"tds_replace", {}}},
        {"RIGHT", {"tds_right", {}}},
        {"ROUND", {"round", {}}},
        {"ROW_NUMBER", {"row_number", kind::whole}},
        {"RTRIM", {"rtrim", {}}},
        {"SCHEMA_NAME", {"tds_schema_name", kind::wide_text}},
        {"SCOPE_IDENTITY", {"last_insert_rowid", kind::whole}},
        {"SUBSTRING", {"substr", {}}},
        {"SUM", {"sum", {}}},
        {"UPPER", {"tds_upper", {}}},
    };
    return table;
}

// The names that take a length or a precision in parentheses; a schema script declares columns with them.
bool is_sized_type(const QString& name)
{
    static const std::set<QString> types{"BINARY",   "CHAR",  "DATETIME2", "DATETIMEOFFSET",
                                         "DECIMAL",  "FLOAT", "NCHAR",     "NUMERIC",
                                         "NVARCHAR", "TIME",  "VARBINARY", "VARCHAR"};
    return types.contains(name.toUpper());
}

// DATEADD's units, by each name that T-SQL accepts for them.
QString date_part(const QString& written)
{
    static const std::map<QString, QString> parts{
        {"YEAR", "year"},       {"YY", "year"},    {"YYYY", "year"},
        {"QUARTER", "quarter"}, {"QQ", "quarter"}, {"Q", "quarter"},
        {"MONTH", "month"},     {"MM", "month"},   {"M", "month"},
        {"DAYOFYEAR", "day"},   {"DY", "day"},     {"Y", "day"},
        {"DAY", "day"},         {"DD", "day"},     {"D", "day"},
        {"WEEK", "week"},       {"WK", "week"},    {"WW", "week"},
        {"WEEKDAY", "day"},     {"DW", "day"},     {"W", "day"},
        {"HOUR", "hour"},       {"HH", "hour"},    {"MINUTE", "minute"},
        {"MI", "minute"},       {"N", "minute"},   {"SECOND", "second"},
        {"SS", "second"},       {"S", "second"},   {"MILLISECOND", "millisecond"},
        {"MS", "millisecond"}};
    const auto found = parts.find(written.toUpper());
    if (found == parts.end())
        throw refusal{{155, 15, QString("'%1' is not a recognized dateadd option.").arg(written)}};
    return found->second;
}

QString quoted_text(const QString& text)
{
    return "'" + QString(text).replace("'", "''") + "'";
}

// The value of a constant expression in SQLite's terms, as a literal.
QString literal_of(const QString& expression)
{
    sqlite3* database = nullptr;
    sqlite3_open(":memory:", &database);
    const auto close = qScopeGuard([&] { sqlite3_close(database); });
    add_server_functions(database);
    sqlite3_stmt* statement = nullptr;
    const QByteArray query = ("SELECT quote(" + expression + ")").toUtf8();
    std::optional<QString> literal;
    if (sqlite3_prepare_v2(database, query.constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        literal = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    const QString failure = QString::fromUtf8(sqlite3_errmsg(database));
    sqlite3_finalize(statement);
    if (!literal)
        throw refusal{raised_error(failure).value_or(server_error{50000, 16, failure})};
    return *literal;
}

// One T-SQL statement on its way to SQLite.
class translator {
public:
    translator(std::vector<token> tokens, const catalogue& declared, const QStringList& narrow_parameters,
               server_version version)
        : tokens_(std::move(tokens)), declared_(declared), narrow_parameters_(narrow_parameters),
          version_(version)
    {
        note_tables();
    }

    QString statement()
    {
        static const std::set<QString> queries{"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"};
        if (!tokens_.empty() && tokens_[0].kind == token::word &&
            queries.contains(tokens_[0].text.toUpper())) {
            updating_ = tokens_[0].is(u"UPDATE");
            QString text = walk(false);
            if (!at_end())
                fail_here();
            return text;
        }
        if (peek().is(u"CREATE") && peek(1).is(u"TABLE"))
            return create_table();
        return as_written();
    }

private:
    const token& peek(size_t ahead = 0) const
    {
        static const token end;
        return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : end;
    }
    bool at_end() const { return at_ >= tokens_.size(); }
    token take()
    {
        if (at_end())
            fail_here();
        return tokens_[at_++];
    }
    bool take_if(QStringView keyword)
    {
        if (!peek().is(keyword))
            return false;
        ++at_;
        return true;
    }
    bool take_symbol_if(QStringView symbol)
    {
        if (!peek().is_symbol(symbol))
            return false;
        ++at_;
        return true;
    }
    void expect(QStringView keyword)
    {
        if (!take_if(keyword))
            fail_here();
    }
    void expect_symbol(QStringView symbol)
    {
        if (!take_symbol_if(symbol))
            fail_here();
    }
    // SQL Server names the token where it gave up, or the last one.
    [[noreturn]] void fail_here() const
    {
        const token& near = at_end() ? (tokens_.empty() ? peek() : tokens_.back()) : peek();
        throw refusal{syntax_error(near.text)};
    }

    // Statements other than queries, such as a schema's: checked for what SQLite alone would accept, and
    // passed on with the names mapped.
    QString as_written()
    {
        static const std::set<QString> naming{"TABLE", "INTO", "ON", "INDEX", "REFERENCES", "VIEW", "KEY"};
        QString text;
        while (!at_end()) {
            const token& each = peek();
            if (sqlite_only(each, peek(1)))
                fail_here();
            if (is_index_kind(each)) {
                ++at_;
            } else if (each.is_name()) {
                const bool named = at_ > 0 && tokens_[at_ - 1].kind == token::word &&
                                   naming.contains(tokens_[at_ - 1].text.toUpper());
                if (each.kind == token::word && peek(1).is_symbol(u"(") && !named && !is_keyword(each) &&
                    !is_sized_type(each.text))
                    text += " " + call().sql;
                else
                    text += " " + name_chain().sql;
            } else if (each.kind == token::global) {
                text += " " + primary().sql;
            } else {
                // An N'...' string as well: it stands as written.
                text += " " + take().text;
            }
        }
        return text;
    }

    // SQLite keeps every table in its key's order and every index apart from it.
    static bool is_index_kind(const token& each) { return each.is(u"CLUSTERED") || each.is(u"NONCLUSTERED"); }

    // A token as SQLite reads it.
    static QString sqlite_text(const token& each)
    {
        if (each.kind == token::quoted_name || each.kind == token::bracketed)
            return "\"" + QString(each.text).replace("\"", "\"\"") + "\"";
        return each.text;
    }

    // CREATE TABLE, with what SQLite lacks as SQLite has it: an IDENTITY key as SQLite's own integer key,
    // NVARCHAR(MAX) without its length, a default of GETDATE() as SQLite's local time and any other default
    // as the value that it gives. So the table takes rows from a connection without the stand-in's
    // functions, such as a till's own.
    QString create_table()
    {
        expect(u"CREATE");
        expect(u"TABLE");
        if (is_keyword(peek()))
            fail_here();
        QString text = "CREATE TABLE " + name_chain().sql + " (";
        expect_symbol(u"(");
        QStringList elements;
        do
            elements << table_element();
        while (take_symbol_if(u","));
        expect_symbol(u")");
        if (!at_end())
            fail_here();
        return text + elements.join(", ") + ")";
    }

    // A column with its type and constraints, or a constraint of the table.
    QString table_element()
    {
        static const std::set<QString> constraints{"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
        QStringList parts;
        const bool column = !(peek().kind == token::word && constraints.contains(peek().text.toUpper()));
        if (column) {
            parts << sqlite_text(take());
            parts << type_name();
        }
        bool identity = false;
        bool key = false;
        while (!at_end() && !peek().is_symbol(u",") && !peek().is_symbol(u")")) {
            if (take_if(u"IDENTITY")) {
                identity = true;
                if (take_symbol_if(u"(")) {
                    take();
                    expect_symbol(u",");
                    take();
                    expect_symbol(u")");
                }
            } else if (take_if(u"DEFAULT")) {
                parts << "DEFAULT " + default_value();
            } else if (take_if(u"COLLATE")) {
                // Texts compare under the server's collation whatever a column says.
                take();
            } else if (is_index_kind(peek())) {
                ++at_;
            } else if (peek().is_symbol(u"(")) {
                parts << parenthesised();
            } else {
                key = key || peek().is(u"PRIMARY");
                parts << sqlite_text(take());
            }
        }
        if (identity) {
            if (!column || !key)
                throw refusal{
                    {50000, 16, "The stand-in keeps an IDENTITY only on a column that is the key."}};
            parts[1] = "INTEGER";
        }
        return parts.join(u' ');
    }

    // A column's type as SQLite reads it: with its length or precision, or without one where it is MAX.
    QString type_name()
    {
        const token name = take();
        if (name.kind != token::word)
            fail_here();
        if (!peek().is_symbol(u"("))
            return name.text;
        const QString sizes = parenthesised();
        return sizes.contains("MAX", Qt::CaseInsensitive) ? name.text : name.text + sizes;
    }

    // A part in parentheses, such as a key's columns, as written.
    QString parenthesised()
    {
        expect_symbol(u"(");
        QStringList parts;
        for (int depth = 1;;) {
            const token each = take();
            depth += each.is_symbol(u"(") ? 1 : each.is_symbol(u")") ? -1 : 0;
            if (depth == 0)
                break;
            parts << sqlite_text(each);
        }
        return "(" + parts.join(u' ') + ")";
    }

    // A column's default, as SQLite keeps it.
    QString default_value()
    {
        const size_t from = at_;
        const piece value = sum();
        std::vector<token> bare;
        std::copy_if(tokens_.begin() + static_cast<qsizetype>(from),
                     tokens_.begin() + static_cast<qsizetype>(at_), std::back_inserter(bare),
                     [](const token& each) { return !each.is_symbol(u"(") && !each.is_symbol(u")"); });
        if (bare.size() == 1 && bare[0].is(u"GETDATE"))
            return "(datetime('now', 'localtime'))";
        if (value.sql.contains("getdate(", Qt::CaseInsensitive))
            throw refusal{{50000, 16, "The stand-in takes GETDATE() as a default only by itself."}};
        return "(" + literal_of(value.sql) + ")";
    }

    // A query's clauses, with each expression in them rewritten; up to the closing parenthesis of a
    // subquery, or to the end.
    QString walk(bool in_parentheses)
    {
        QString text;
        std::optional<QString> top;
        while (!at_end()) {
            const token& each = peek();
            if (each.is_symbol(u")")) {
                if (!in_parentheses)
                    fail_here();
                break;
            }
            if (sqlite_only(each, peek(1)) || (each.is(u"INSERT") && peek(1).is(u"OR"))) {
                if (each.is(u"INSERT"))
                    ++at_;
                fail_here();
            }
            if (each.is(u"TOP")) {
                ++at_;
                const bool parenthesised = take_symbol_if(u"(");
                const token count = take();
                if (count.kind != token::number && count.kind != token::parameter)
                    fail_here();
                if (parenthesised)
                    expect_symbol(u")");
                top = count.text;
                continue;
            }
            if ((each.is(u"INTO") || each.is(u"UPDATE") || (each.is(u"INSERT") && !peek(1).is(u"INTO"))) &&
                peek(1).is_name()) {
                text += " " + take().text;
                text += " " + name_chain().sql;
                continue;
            }
            if (each.is(u"SET") && updating_) {
                text += " " + take().text;
                text += assignments();
                continue;
            }
            if (starts_expression()) {
                text += " " + expression().sql;
                continue;
            }
            if (each.is_symbol(u"(")) {
                ++at_;
                text += " (" + walk(true);
                expect_symbol(u")");
                text += u')';
                continue;
            }
            text += " " + take().text;
        }
        if (top)
            text += " LIMIT " + *top;
        return text;
    }

    bool starts_expression() const
    {
        const token& each = peek();
        switch (each.kind) {
        case token::string:
        case token::wide_string:
        case token::number:
        case token::parameter:
        case token::global:
        case token::quoted_name:
        case token::bracketed:
            return true;
        case token::symbol:
            if (each.text == u"(") {
                const token& next = peek(1);
                return next.is(u"SELECT") || next.is(u"WITH") || !is_keyword(next) ||
                       starts_with_keyword(next);
            }
            return each.text == u"-" || each.text == u"+" || each.text == u"~";
        case token::word:
            if (each.is(u"LEFT") || each.is(u"RIGHT"))
                return peek(1).is_symbol(u"(");
            return !is_keyword(each) || starts_with_keyword(each);
        case token::end:
            break;
        }
        return false;
    }

    static bool starts_with_keyword(const token& each)
    {
        return each.is(u"NOT") || each.is(u"EXISTS") || each.is(u"CASE") || each.is(u"CONVERT") ||
               each.is(u"NULL");
    }

    QString assignments()
    {
        QStringList each;
        do {
            const piece target = name_chain();
            expect_symbol(u"=");
            each << target.sql + " = " + expression().sql;
        } while (take_symbol_if(u","));
        return " " + each.join(", ");
    }

    piece expression()
    {
        piece left = conjunction();
        while (take_if(u"OR"))
            left = {left.sql + " OR " + conjunction().sql, kind::whole};
        return left;
    }

    piece conjunction()
    {
        piece left = negation();
        while (take_if(u"AND"))
            left = {left.sql + " AND " + negation().sql, kind::whole};
        return left;
    }

    piece negation()
    {
        if (take_if(u"NOT"))
            return {"NOT " + negation().sql, kind::whole};
        return predicate();
    }

    // Texts compare under the server's collation; numbers and times as they are.
    static QString collated(const piece& operand, kind other = kind::unknown)
    {
        if (is_number(operand.type) || operand.type == kind::time || is_number(other) || other == kind::time)
            return operand.sql;
        return "(" + operand.sql + ") COLLATE tds_ci";
    }

    piece predicate()
    {
        const piece left = sum();
        static const std::map<QString, QString> comparisons{{"=", "="},   {"<>", "<>"}, {"!=", "<>"},
                                                            {"<", "<"},   {">", ">"},   {"<=", "<="},
                                                            {">=", ">="}, {"!<", ">="}, {"!>", "<="}};
        if (peek().kind == token::symbol && comparisons.contains(peek().text)) {
            const QString op = comparisons.at(take().text);
            const piece right = sum();
            return {collated(left, right.type) + " " + op + " " + right.sql, kind::whole};
        }
        const bool negated =
            peek().is(u"NOT") && (peek(1).is(u"LIKE") || peek(1).is(u"IN") || peek(1).is(u"BETWEEN"));
        if (negated)
            ++at_;
        const QString not_ = negated ? "NOT " : "";
        if (take_if(u"LIKE")) {
            const piece pattern = sum();
            const std::optional<piece> escape = take_if(u"ESCAPE") ? std::optional(sum()) : std::nullopt;
            // Unicode matching, in which trailing blanks count, unless every argument is narrow.
            const auto unicode = [](const piece& each) {
                return !is_number(each.type) && each.type != kind::narrow_text && each.type != kind::time;
            };
            const bool wide = unicode(left) || unicode(pattern) || (escape && unicode(*escape));
            return {QString("%1tds_like(%2, %3, %4, %5)")
                        .arg(not_, left.sql, pattern.sql, escape ? escape->sql : "NULL", wide ? "1" : "0"),
                    kind::whole};
        }
        if (take_if(u"IN")) {
            expect_symbol(u"(");
            QString members;
            if (peek().is(u"SELECT") || peek().is(u"WITH")) {
                members = walk(true);
            } else {
                do
                    members += (members.isEmpty() ? "" : ", ") + expression().sql;
                while (take_symbol_if(u","));
            }
            expect_symbol(u")");
            return {collated(left) + " " + not_ + "IN (" + members + ")", kind::whole};
        }
        if (take_if(u"BETWEEN")) {
            const piece low = sum();
            expect(u"AND");
            const piece high = sum();
            return {collated(left, low.type) + " " + not_ + "BETWEEN " + low.sql + " AND " + high.sql,
                    kind::whole};
        }
        if (negated)
            fail_here();
        if (take_if(u"IS")) {
            const bool is_not = take_if(u"NOT");
            expect(u"NULL");
            return {left.sql + (is_not ? " IS NOT NULL" : " IS NULL"), kind::whole};
        }
        return left;
    }

    piece sum()
    {
        piece left = product();
        while (peek().kind == token::symbol && QStringList{"+", "-", "&", "|", "^"}.contains(peek().text)) {
            const QString op = take().text;
            const piece right = product();
            const kind both = combined({left.type, right.type});
            if (op == u"+" && is_number(left.type) && is_number(right.type))
                left = {"(" + left.sql + " + " + right.sql + ")", both};
            else if (op == u"+" && is_text(left.type) && is_text(right.type))
                left = {"(" + left.sql + " || " + right.sql + ")", both};
            else if (op == u"+")
                // Joins two texts and adds anything else, as the values turn out.
                left = {"tds_plus(" + left.sql + ", " + right.sql + ")", both};
            else if (op == u"^")
                left = {"((" + left.sql + " | " + right.sql + ") - (" + left.sql + " & " + right.sql + "))",
                        kind::whole};
            else
                left = {"(" + left.sql + " " + op + " " + right.sql + ")", both};
        }
        return left;
    }

    piece product()
    {
        piece left = unary();
        while (peek().is_symbol(u"*") || peek().is_symbol(u"/") || peek().is_symbol(u"%")) {
            const QString op = take().text;
            const piece right = unary();
            const kind both = combined({left.type, right.type});
            if (op == u"/")
                left = {QString("tds_divide(%1, %2, %3)")
                            .arg(left.sql, right.sql, both == kind::decimal ? "1" : "0"),
                        both};
            else
                left = {"(" + left.sql + " " + op + " " + right.sql + ")", both};
        }
        return left;
    }

    piece unary()
    {
        if (take_symbol_if(u"-")) {
            const piece operand = unary();
            return {"-" + operand.sql, operand.type};
        }
        if (take_symbol_if(u"+"))
            return unary();
        if (take_symbol_if(u"~"))
            return {"~" + unary().sql, kind::whole};
        return primary();
    }

    piece primary()
    {
        const token& each = peek();
        switch (each.kind) {
        case token::string:
            return {take().text, kind::narrow_text};
        case token::wide_string:
            return {take().text, kind::wide_text};
        case token::number: {
            const QString number = take().text;
            const bool whole = std::ranges::all_of(number, [](QChar c) { return c.isDigit(); });
            return {number, whole ? kind::whole : kind::decimal};
        }
        case token::parameter: {
            const QString name = take().text;
            return {name, narrow_parameters_.contains(name, Qt::CaseInsensitive) ? kind::narrow_text
                                                                                 : kind::unknown};
        }
        case token::global: {
            static const std::map<QString, QString> globals{{"@@IDENTITY", "last_insert_rowid()"},
                                                            {"@@SPID", "tds_spid()"},
                                                            {"@@TRANCOUNT", "tds_trancount()"},
                                                            {"@@ROWCOUNT", "changes()"}};
            const QString name = take().text;
            const auto found = globals.find(name.toUpper());
            if (found == globals.end())
                throw refusal{{137, 15, QString("Must declare the scalar variable \"%1\".").arg(name)}};
            return {found->second, kind::whole};
        }
        case token::symbol:
            if (each.text == u"(") {
                ++at_;
                if (peek().is(u"SELECT") || peek().is(u"WITH")) {
                    const QString query = walk(true);
                    expect_symbol(u")");
                    return {"(" + query + ")", kind::unknown};
                }
                std::vector<piece> members{expression()};
                while (take_symbol_if(u","))
                    members.push_back(expression());
                expect_symbol(u")");
                if (members.size() == 1)
                    return {"(" + members[0].sql + ")", members[0].type};
                QStringList list;
                for (const piece& member : members)
                    list << member.sql;
                return {"(" + list.join(", ") + ")", kind::unknown};
            }
            break;
        case token::quoted_name:
        case token::bracketed:
            return name_chain();
        case token::word:
            if (each.is(u"NULL")) {
                ++at_;
                return {"NULL", kind::unknown};
            }
            if (each.is(u"CASE"))
                return case_expression();
            if (each.is(u"EXISTS")) {
                ++at_;
                expect_symbol(u"(");
                const QString query = walk(true);
                expect_symbol(u")");
                return {"EXISTS (" + query + ")", kind::whole};
            }
            if (each.is(u"CAST") || each.is(u"CONVERT"))
                return conversion();
            if (peek(1).is_symbol(u"(") && (!is_keyword(each) || each.is(u"LEFT") || each.is(u"RIGHT")))
                return call();
            if (!is_keyword(each))
                return name_chain();
            break;
        case token::end:
            break;
        }
        fail_here();
    }

    piece case_expression()
    {
        expect(u"CASE");
        QString text = "CASE";
        if (!peek().is(u"WHEN"))
            text += " " + expression().sql;
        kind type = kind::unknown;
        while (take_if(u"WHEN")) {
            text += " WHEN " + expression().sql;
            expect(u"THEN");
            const piece value = expression();
            type = combined({type, value.type});
            text += " THEN " + value.sql;
        }
        if (take_if(u"ELSE")) {
            const piece value = expression();
            type = combined({type, value.type});
            text += " ELSE " + value.sql;
        }
        expect(u"END");
        return {text + " END", type};
    }

    piece call()
    {
        const QString name = take().text;
        expect_symbol(u"(");
        const QString upper = name.toUpper();
        std::vector<piece> arguments;
        QString written;
        if (upper == "DATEADD") {
            written = quoted_text(date_part(take().text));
            expect_symbol(u",");
        } else if (take_symbol_if(u"*")) {
            written = "*";
        } else if (take_if(u"DISTINCT")) {
            written = "DISTINCT ";
        }
        if (!peek().is_symbol(u")") && written != "*") {
            do {
                arguments.push_back(expression());
                if (!written.isEmpty() && !written.endsWith(u' '))
                    written += ", ";
                written += arguments.back().sql;
            } while (take_symbol_if(u","));
        }
        expect_symbol(u")");

        piece result;
        if (upper == "DATEADD") {
            result = {"tds_dateadd(" + written + ")", kind::time};
        } else if (upper == "CONCAT") {
            if (version_ < server_version::sql_server_2012)
                throw refusal{
                    {195, 15, QString("'%1' is not a recognized built-in function name.").arg(name)}};
            if (arguments.size() < 2)
                throw refusal{{189, 15, "The concat function requires 2 to 254 arguments."}};
            QStringList parts;
            kind type = kind::narrow_text;
            for (const piece& argument : arguments) {
                parts << "COALESCE(" + argument.sql + ", '')";
                if (argument.type != kind::narrow_text)
                    type = kind::wide_text;
            }
            result = {"(" + parts.join(" || ") + ")", type};
        } else if (const auto found = functions().find(upper); found != functions().end()) {
            kind type = kind::unknown;
            for (const piece& argument : arguments)
                type = combined({type, argument.type});
            // A function that SQLite knows by the same name keeps it as written, and so its result's name.
            const QString sqlite =
                found->second.sqlite.compare(name, Qt::CaseInsensitive) == 0 ? name : found->second.sqlite;
            result = {sqlite + "(" + written + ")", found->second.gives.value_or(type)};
        } else {
            throw refusal{{195, 15, QString("'%1' is not a recognized built-in function name.").arg(name)}};
        }
        if (take_if(u"OVER")) {
            expect_symbol(u"(");
            result.sql += " OVER (" + walk(true) + ")";
            expect_symbol(u")");
        }
        return result;
    }

    // CAST(value AS type) and CONVERT(type, value[, style]).
    piece conversion()
    {
        const bool convert = take().is(u"CONVERT");
        expect_symbol(u"(");
        piece value;
        QString style = "NULL";
        QString type;
        int length = 30;
        int scale = 0;
        const auto read_type = [&] {
            const token name = take();
            if (name.kind != token::word)
                fail_here();
            type = name.text.toUpper();
            if (take_symbol_if(u"(")) {
                const token size = take();
                length = size.is(u"MAX") ? -1 : size.text.toInt();
                if (take_symbol_if(u","))
                    scale = take().text.toInt();
                expect_symbol(u")");
            } else if (type == "DECIMAL" || type == "NUMERIC") {
                length = 18;
            }
            return name.text;
        };
        QString written_type;
        if (convert) {
            written_type = read_type();
            expect_symbol(u",");
            value = expression();
            if (take_symbol_if(u","))
                style = expression().sql;
        } else {
            value = expression();
            expect(u"AS");
            written_type = read_type();
        }
        expect_symbol(u")");

        static const std::set<QString> whole{"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"};
        static const std::set<QString> narrow{"VARCHAR", "CHAR", "TEXT"};
        static const std::set<QString> wide{"NVARCHAR", "NCHAR", "NTEXT"};
        static const std::set<QString> times{"DATETIME", "SMALLDATETIME", "DATETIME2", "DATE"};
        if (whole.contains(type))
            return {"CAST(" + value.sql + " AS INTEGER)", kind::whole};
        if (type == "DECIMAL" || type == "NUMERIC")
            return {QString("tds_decimal(%1, %2)").arg(value.sql).arg(scale), kind::decimal};
        if (type == "MONEY" || type == "SMALLMONEY")
            return {QString("tds_decimal(%1, 4)").arg(value.sql), kind::decimal};
        if (type == "FLOAT" || type == "REAL")
            return {"CAST(" + value.sql + " AS REAL)", kind::decimal};
        if (narrow.contains(type) || wide.contains(type)) {
            const bool padded = type == "CHAR" || type == "NCHAR";
            return {QString("tds_text(%1, %2, %3, %4, %5)")
                        .arg(value.sql)
                        .arg(type.endsWith("TEXT") ? -1 : length)
                        .arg(padded ? 1 : 0)
                        .arg(style, value.type == kind::time ? "1" : "0"),
                    narrow.contains(type) ? kind::narrow_text : kind::wide_text};
        }
        if (times.contains(type))
            return {QString("tds_datetime(%1, %2)").arg(value.sql, type == "DATE" ? "1" : "0"), kind::time};
        throw refusal{{243, 16, QString("Type %1 is not a defined system type.").arg(written_type)}};
    }

    // A name with its qualifiers, as SQLite knows the object: the server's own views by their stand-ins'
    // names, and the schema dbo and the database left out.
    piece name_chain()
    {
        QStringList parts;
        QStringList written;
        QString sql_parts;
        for (;;) {
            const token part = take();
            if (part.is_symbol(u"*") && !parts.isEmpty()) {
                parts << "*";
                written << "*";
                break;
            }
            if (!part.is_name())
                fail_here();
            parts << part.text;
            // A quoted name that no column has fails in SQLite too, as it does in SQL Server.
            written << (part.kind == token::word ? part.text
                                                 : "\"" + QString(part.text).replace("\"", "\"\"") + "\"");
            if (!peek().is_symbol(u"."))
                break;
            ++at_;
        }
        for (const QString& part : std::as_const(parts))
            if (part.startsWith("sqlite_", Qt::CaseInsensitive) ||
                part.startsWith("tds_", Qt::CaseInsensitive))
                throw refusal{{208, 16, QString("Invalid object name '%1'.").arg(parts.join(u'.'))}};

        const auto lower = [&](qsizetype from_end) { return parts.value(parts.size() - from_end).toLower(); };
        if (lower(1) == "sysprocesses" && (parts.size() == 1 || lower(2) == "dbo" || lower(2) == "sys"))
            return {"temp.tds_sysprocesses", kind::unknown};
        if (lower(1) == "dm_exec_sessions" && lower(2) == "sys")
            return {"temp.tds_sessions", kind::unknown};
        if (lower(1) == "columns" && lower(2) == "information_schema")
            return {"temp.tds_columns", kind::unknown};
        const auto schema = std::ranges::find_if(
            parts, [](const QString& part) { return part.compare(u"dbo", Qt::CaseInsensitive) == 0; });
        if (schema != parts.end()) {
            const qsizetype after = std::distance(parts.begin(), schema) + 1;
            parts = parts.mid(after);
            written = written.mid(after);
        }
        return {written.join(u'.'), column_kind(parts)};
    }

    kind column_kind(const QStringList& parts) const
    {
        if (parts.isEmpty() || parts.size() > 2)
            return kind::unknown;
        const QString& column = parts.back();
        QStringList tables = tables_;
        if (parts.size() == 2) {
            const auto found = aliases_.find(parts[0].toLower());
            tables = {found == aliases_.end() ? parts[0] : found->second};
        }
        std::optional<kind> found;
        for (const QString& table : std::as_const(tables)) {
            const std::optional<column_type> type = declared_.find(table, column);
            if (!type)
                continue;
            if (found && *found != kind_of(*type))
                return kind::unknown;
            found = kind_of(*type);
        }
        return found.value_or(kind::unknown);
    }

    // The tables that the statement names, and their aliases, for the types of its columns.
    void note_tables()
    {
        for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
            const token& each = tokens_[i];
            if (!(each.is(u"FROM") || each.is(u"JOIN") || each.is(u"UPDATE") || each.is(u"INTO")))
                continue;
            size_t at = i + 1;
            QString table;
            while (at < tokens_.size() && tokens_[at].is_name()) {
                table = tokens_[at++].text;
                if (at < tokens_.size() && tokens_[at].is_symbol(u"."))
                    ++at;
                else
                    break;
            }
            if (table.isEmpty())
                continue;
            tables_ << table;
            aliases_[table.toLower()] = table;
            if (at < tokens_.size() && tokens_[at].is(u"AS"))
                ++at;
            if (at < tokens_.size() && tokens_[at].is_name() && !is_keyword(tokens_[at]))
                aliases_[tokens_[at].text.toLower()] = table;
        }
    }

    std::vector<token> tokens_;
    size_t at_ = 0;
    const catalogue& declared_;
    const QStringList& narrow_parameters_;
    const server_version version_;
    bool updating_ = false;
    QStringList tables_;
    std::map<QString, QString> aliases_;
};

// Parts of a statement: code, or text in quotes (with its quotes).
std::vector<std::pair<bool, QString>> quoted_parts(const QString& statement)
{
    std::vector<std::pair<bool, QString>> parts;
    QString code;
    for (qsizetype at = 0; at < statement.size();) {
        const QChar c = statement[at];
        if (c == u'-' && statement.mid(at, 2) == "--") {
            const qsizetype end = statement.indexOf(u'\n', at);
            at = end < 0 ? statement.size() : end;
            continue;
        }
        if (c != u'\'' && c != u'"') {
            code += c;
            ++at;
            continue;
        }
        parts.emplace_back(false, std::exchange(code, {}));
        qsizetype end = at + 1;
        while (end < statement.size()) {
            if (statement[end] == c) {
                if (end + 1 < statement.size() && statement[end + 1] == c) {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
        }
        parts.emplace_back(true, statement.mid(at, end + 1 - at));
        at = end + 1;
    }
    parts.emplace_back(false, code);
    return parts;
}

} // namespace

QStringList statements_of(const QString& batch)
{
    QStringList statements;
    QString current;
    for (const auto& [quoted, part] : quoted_parts(batch)) {
        if (quoted) {
            current += part;
            continue;
        }
        QStringList pieces = part.split(u';');
        current += pieces.takeFirst();
        for (const QString& piece : pieces) {
            statements << current;
            current = piece;
        }
    }
    statements << current;
    statements.removeIf([](const QString& statement) { return statement.trimmed().isEmpty(); });
    return statements;
}

std::optional<flow_control> flow_control_of(const QString& statement)
{
    std::vector<token> tokens;
    try {
        tokens = tokens_of(statement);
    } catch (const refusal&) {
        return std::nullopt;
    }
    const auto opens_block = [&](size_t at) {
        return at < tokens.size() && tokens[at].is(u"BEGIN") &&
               !(at + 1 < tokens.size() && (tokens[at + 1].is(u"TRAN") || tokens[at + 1].is(u"TRANSACTION")));
    };
    const auto from = [&](size_t at) {
        return at < tokens.size() ? statement.mid(tokens[at].from) : QString();
    };
    if (opens_block(0))
        return flow_control{.block = true, .governed = from(1)};
    if (tokens.empty() || !tokens[0].is(u"IF"))
        return std::nullopt;

    // The condition ends where a statement starts outside its parentheses.
    static const std::set<QString> starts{
        "ALTER",    "BEGIN",  "COMMIT", "CREATE", "DELETE", "DROP",  "EXEC",   "EXECUTE",  "IF",     "INSERT",
        "ROLLBACK", "SELECT", "SET",    "UPDATE", "USE",    "PRINT", "RETURN", "TRUNCATE", "DECLARE"};
    size_t at = 1;
    for (int depth = 0; at < tokens.size(); ++at) {
        const token& each = tokens[at];
        depth += each.is_symbol(u"(") ? 1 : each.is_symbol(u")") ? -1 : 0;
        if (depth == 0 && each.kind == token::word && starts.contains(each.text.toUpper()))
            break;
    }
    const QString condition =
        at < tokens.size() ? statement.mid(tokens[1].from, tokens[at].from - tokens[1].from) : from(1);
    const bool block = opens_block(at);
    return flow_control{.condition = condition, .block = block, .governed = from(block ? at + 1 : at)};
}

bool ends_block(const QString& statement)
{
    try {
        const std::vector<token> tokens = tokens_of(statement);
        return tokens.size() == 1 && tokens[0].is(u"END");
    } catch (const refusal&) {
        return false;
    }
}

QString code_only(const QString& statement)
{
    QString code;
    for (const auto& [quoted, part] : quoted_parts(statement))
        code += quoted ? QString("''") : part;
    return code.simplified();
}

rewriter::rewriter(const catalogue& declared, QStringList narrow_parameters, server_version version)
    : declared_(declared), narrow_parameters_(std::move(narrow_parameters)), version_(version)
{
}

std::variant<QString, server_error> rewriter::rewrite(const QString& statement) const
{
    // How an ODBC driver asks for the types: by their ODBC 2 or ODBC 3 number.
    static const QRegularExpression type_info(R"(^\s*(EXEC(UTE)?\s+)?sp_datatype_info(_100)?\s+(-?\d+).*$)",
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = type_info.match(statement); match.hasMatch())
        return QString("SELECT * FROM temp.tds_types WHERE DATA_TYPE = %1 OR %1 = 0").arg(match.captured(4));
    try {
        return translator(tokens_of(statement), declared_, narrow_parameters_, version_)
            .statement()
            .trimmed();
    } catch (const refusal& refused) {
        return refused.error;
    }
}

} // namespace smsbot::tds
