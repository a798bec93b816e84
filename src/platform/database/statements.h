#pragma once

#include <QHash>
#include <QStringList>

namespace smsbot {

enum class sql_dialect { sqlite, sql_server };

// The text under "-- name: <name>" in db/<dialect>/dialect.sql, or else in db/statements/. An unknown name is
// a runtime error.
const QString& statement_text(sql_dialect dialect, const QString& name);

// The column that a parameter's value is stored in, where a shop's narrower column has it cut to fit.
struct written_column {
    QString table;
    QString column;
};
// By parameter name. A key is never listed: cut, it would name another row.
using written_columns = QHash<QString, written_column>;

// As declared under the statement's name by lines such as "-- writes t_ms_parm: parm_value = :value, memo",
// where a bare column is written by the parameter of its name.
const written_columns& statement_writes(sql_dialect dialect, const QString& name);

// A statement as the drivers take it: every ":name" is a "?", and the names are listed in that order.
struct positional_statement {
    QString text;
    QStringList parameters;
};

positional_statement to_positional(const QString& text);

} // namespace smsbot
