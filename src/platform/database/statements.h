#pragma once

#include <QStringList>

namespace smsbot {

enum class sql_dialect { sqlite, sql_server };

// The text under "-- name: <name>" in db/<dialect>/dialect.sql, or else in db/statements/. An unknown name is
// a runtime error.
const QString& statement_text(sql_dialect dialect, const QString& name);

// A statement as the drivers take it: every ":name" is a "?", and the names are listed in that order.
struct positional_statement {
    QString text;
    QStringList parameters;
};

positional_statement to_positional(const QString& text);

} // namespace smsbot
