#pragma once

#include "tds/wire.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace smsbot::tds {

// A column's type as SQL Server declares it, and how its values go over the wire.
struct column_type {
    enum kind_t { nvarchar, nchar, varchar, decimal, datetime, bigint, integer, smallint, floating, bit };
    // The length of NVARCHAR(MAX).
    static constexpr int max = -1;

    kind_t kind = nvarchar;
    // Characters for NVARCHAR and NCHAR, bytes for VARCHAR.
    int length = max;
    int precision = 0;
    int scale = 0;
    bool nullable = true;

    // "NVARCHAR(50)", "NVARCHAR(MAX)", "DECIMAL(18, 4)", "VARCHAR(20)", "BIGINT"...
    static std::optional<column_type> parse(const QString& declaration);
    QString declaration() const;
    bool is_text() const { return kind == nvarchar || kind == nchar || kind == varchar; }
    // Its width as the value would take it: UTF-16 units, or code page bytes for VARCHAR.
    qsizetype width_of(const QString& text) const;
    bool fits(const QString& text) const { return length == max || width_of(text) <= length; }

    void write_type_info(writer& out) const;
    // A value as SQLite holds it: NULL, a number or a text.
    void write_value(writer& out, const QVariant& value) const;
};

// A time as SQLite holds it: "yyyy-MM-dd hh:mm:ss", and ".zzz" where it has milliseconds.
QString time_text(const QDateTime& time);
// Such a time, or one written with a T, without seconds, or as a day only.
std::optional<QDateTime> parse_time(const QString& text);

// The collation of every text: Chinese_PRC_CI_AS, whose code page is 936.
QByteArray server_collation();

// A parameter of a remote procedure call.
struct parameter {
    QString name;
    bool output = false;
    // NULL, qint64, double, or QString (numbers with a fraction and times too, as SQLite would store them).
    QVariant value;
};

parameter read_parameter(reader& in);

} // namespace smsbot::tds
