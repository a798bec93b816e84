#pragma once

#include "tds/catalogue.h"
#include "tds/server_error.h"
#include "tds/server_version.h"

#include <QStringList>

#include <optional>
#include <variant>

namespace smsbot::tds {

// The statements of a batch, split at the semicolons that lie outside quotes.
QStringList statements_of(const QString& batch);

// What starts T-SQL's control of flow: IF with its condition, or BEGIN. Either governs the statement that
// follows it, or with BEGIN the block of statements up to its END.
struct flow_control {
    // None for a BEGIN without IF.
    std::optional<QString> condition;
    bool block = false;
    // What follows in the same statement: the governed statement, or the first of the block.
    QString governed;
};

// The control of flow that the statement starts with, if any. BEGIN TRAN starts none.
std::optional<flow_control> flow_control_of(const QString& statement);

// Whether the statement is the END of a block.
bool ends_block(const QString& statement);

// A statement's code without its comments, every quoted text as '', and its blanks simplified: for telling
// commands apart by pattern.
QString code_only(const QString& statement);

// Turns a T-SQL statement into an SQLite statement that answers as SQL Server does, or into the error that
// SQL Server gives for it. What SQLite alone would accept, such as ||, LIMIT or IFNULL, is refused.
//
// The SQLite text leans on the functions and the collation that the engine adds to its connection: tds_ci for
// comparisons, tds_like, tds_plus, tds_divide and the conversions.
class rewriter {
public:
    // The types tell VARCHAR from NVARCHAR, which LIKE treats differently, and a DECIMAL from an INT, which
    // divide differently. Parameters are NVARCHAR, as the driver declares a text it binds, unless named
    // narrow. What the version lacks is refused as it refuses it.
    explicit rewriter(const catalogue& declared, QStringList narrow_parameters = {},
                      server_version version = server_version::sql_server_2012);

    std::variant<QString, server_error> rewrite(const QString& statement) const;

private:
    const catalogue& declared_;
    const QStringList narrow_parameters_;
    const server_version version_;
};

} // namespace smsbot::tds
