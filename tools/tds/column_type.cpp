#include "tds/column_type.h"

#include "platform/text/gbk.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace smsbot::tds {
namespace {

enum wire_type : quint8 {
    null_type = 0x1F,
    int1 = 0x30,
    bit1 = 0x32,
    int2 = 0x34,
    int4 = 0x38,
    int8 = 0x7F,
    real4 = 0x3B,
    float8 = 0x3E,
    datetime4 = 0x3A,
    datetime8 = 0x3D,
    money8 = 0x3C,
    money4 = 0x7A,
    guid = 0x24,
    intn = 0x26,
    bitn = 0x68,
    fltn = 0x6D,
    moneyn = 0x6E,
    datetimen = 0x6F,
    decimaln = 0x6A,
    numericn = 0x6C,
    daten = 0x28,
    timen = 0x29,
    datetime2n = 0x2A,
    datetimeoffsetn = 0x2B,
    bigvarbinary = 0xA5,
    bigvarchar = 0xA7,
    bigbinary = 0xAD,
    bigchar = 0xAF,
    nvarchar_type = 0xE7,
    nchar_type = 0xEF,
    text_type = 0x23,
    image_type = 0x22,
    ntext_type = 0x63,
};

constexpr quint16 null_length = 0xFFFF;
constexpr quint64 plp_null = ~quint64{0};
// A PLP value goes in chunks; the size is free.
constexpr qsizetype plp_chunk = 8000;
// DATETIME counts days from 1900-01-01 and then three-hundredths of a second.
const QDate datetime_epoch(1900, 1, 1);
constexpr int datetime_ticks_per_second = 300;
// DATE and DATETIME2 count days from 0001-01-01.
const QDate date_epoch(1, 1, 1);

const QString sqlite_time_format = "yyyy-MM-dd hh:mm:ss";

// How a column of a fixed-width kind is declared on the wire, and how many bytes each of its values takes.
struct fixed_width {
    column_type::kind_t kind;
    wire_type type;
    quint8 bytes;
};

constexpr fixed_width fixed_widths[]{
    {column_type::datetime, datetimen, 8}, {column_type::bigint, intn, 8},   {column_type::integer, intn, 4},
    {column_type::smallint, intn, 2},      {column_type::floating, fltn, 8}, {column_type::bit, bitn, 1},
};

// A value's length prefix is taken from here too: one that differed from the declared width would throw the
// client off the rest of the stream.
const fixed_width& fixed_width_of(column_type::kind_t kind)
{
    return *std::ranges::find(fixed_widths, kind, &fixed_width::kind);
}

// The bytes a DECIMAL of this precision takes after its sign.
int decimal_bytes(int precision)
{
    return precision <= 9 ? 4 : precision <= 19 ? 8 : precision <= 28 ? 12 : 16;
}

// A DECIMAL's magnitude: an unsigned integer of up to 16 bytes, little-endian.
using magnitude_bytes = std::array<quint8, 16>;

bool is_zero(const magnitude_bytes& value)
{
    return std::ranges::all_of(value, [](quint8 byte) { return byte == 0; });
}

// value = value * 10 + digit
void push_digit(magnitude_bytes& value, unsigned digit)
{
    unsigned carry = digit;
    for (quint8& byte : value) {
        const unsigned product = byte * 10U + carry;
        byte = static_cast<quint8>(product & 0xFF);
        carry = product >> 8;
    }
}

// The last digit, which it takes off.
unsigned pop_digit(magnitude_bytes& value)
{
    unsigned remainder = 0;
    for (auto byte = value.rbegin(); byte != value.rend(); ++byte) {
        const unsigned current = remainder << 8 | *byte;
        *byte = static_cast<quint8>(current / 10);
        remainder = current % 10;
    }
    return remainder;
}

// Text of a magnitude with the decimal point so many places in.
QString decimal_text(bool positive, const QByteArray& bytes, int scale)
{
    magnitude_bytes value{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), 16), value.begin());
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(pop_digit(value))));
    } while (!is_zero(value));
    while (digits.size() <= scale)
        digits.prepend(u'0');
    if (scale > 0)
        digits.insert(digits.size() - scale, u'.');
    return positive ? digits : "-" + digits;
}

QVariant read_decimal(reader& in, int length, int scale)
{
    const bool positive = in.u8() == 1;
    return decimal_text(positive, in.take(length - 1), scale);
}

QVariant read_fixed(reader& in, quint8 type)
{
    switch (type) {
    case int1:
    case bit1:
        return qint64{in.u8()};
    case int2:
        return qint64{static_cast<qint16>(in.u16())};
    case int4:
        return qint64{static_cast<qint32>(in.u32())};
    case int8:
        return static_cast<qint64>(in.u64());
    case real4: {
        const quint32 bits = in.u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return double{value};
    }
    case float8: {
        const quint64 bits = in.u64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case datetime8: {
        const auto days = static_cast<qint32>(in.u32());
        const quint32 ticks = in.u32();
        const QDateTime time(datetime_epoch.addDays(days),
                             QTime(0, 0).addMSecs(std::lround(ticks * 1000.0 / datetime_ticks_per_second)));
        return time_text(time);
    }
    case datetime4: {
        const quint16 days = in.u16();
        const quint16 minutes = in.u16();
        return time_text(QDateTime(datetime_epoch.addDays(days), QTime(0, 0).addSecs(minutes * 60)));
    }
    case money8: {
        const quint64 high = in.u32();
        const quint64 low = in.u32();
        return QString::number(static_cast<qint64>(high << 32 | low) / 10000.0, 'f', 4);
    }
    case money4:
        return QString::number(static_cast<qint32>(in.u32()) / 10000.0, 'f', 4);
    }
    throw protocol_error("unknown fixed-length type");
}

QString read_plp_text(reader& in, bool wide, QVariant& value)
{
    const quint64 total = in.u64();
    if (total == plp_null) {
        value = QVariant();
        return {};
    }
    QByteArray bytes;
    for (quint32 chunk = in.u32(); chunk != 0; chunk = in.u32())
        bytes += in.take(chunk);
    value = wide ? reader::from_ucs2(bytes) : from_gbk(bytes);
    return {};
}

} // namespace

QString time_text(const QDateTime& time)
{
    return time.toString(time.time().msec() ? sqlite_time_format + ".zzz" : sqlite_time_format);
}

std::optional<QDateTime> parse_time(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss",
                               "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime time = QDateTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<column_type> column_type::parse(const QString& declaration)
{
    static const QRegularExpression form(R"(^\s*(\w+)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?)",
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(declaration);
    if (!match.hasMatch())
        return std::nullopt;
    const QString name = match.captured(1).toUpper();
    const QString size = match.captured(2);
    const int length = size.compare("MAX", Qt::CaseInsensitive) == 0 ? max
                       : size.isEmpty()                              ? 1
                                                                     : size.toInt();

    if (name == "NVARCHAR")
        return column_type{.kind = nvarchar, .length = length};
    if (name == "NCHAR")
        return column_type{.kind = nchar, .length = length};
    if (name == "VARCHAR" || name == "CHAR")
        return column_type{.kind = varchar, .length = length};
    if (name == "DECIMAL" || name == "NUMERIC")
        return column_type{.kind = decimal,
                           .precision = size.isEmpty() ? 18 : size.toInt(),
                           .scale = match.captured(3).toInt()};
    if (name == "DATETIME")
        return column_type{.kind = datetime};
    if (name == "BIGINT")
        return column_type{.kind = bigint};
    if (name == "INT" || name == "INTEGER")
        return column_type{.kind = integer};
    if (name == "SMALLINT")
        return column_type{.kind = smallint};
    if (name == "FLOAT")
        return column_type{.kind = floating};
    if (name == "BIT")
        return column_type{.kind = bit};
    return std::nullopt;
}

QString column_type::declaration() const
{
    const QString size = length == max ? "MAX" : QString::number(length);
    switch (kind) {
    case nvarchar:
        return "NVARCHAR(" + size + ")";
    case nchar:
        return "NCHAR(" + size + ")";
    case varchar:
        return "VARCHAR(" + size + ")";
    case decimal:
        return QString("DECIMAL(%1, %2)").arg(precision).arg(scale);
    case datetime:
        return "DATETIME";
    case bigint:
        return "BIGINT";
    case integer:
        return "INT";
    case smallint:
        return "SMALLINT";
    case floating:
        return "FLOAT";
    case bit:
        return "BIT";
    }
    return {};
}

qsizetype column_type::width_of(const QString& text) const
{
    return kind == varchar ? to_gbk(text).size() : text.size();
}

QByteArray server_collation()
{
    // LCID 0x0804 with "ignore case", sort order 0.
    return QByteArray::fromHex("0408100000");
}

void column_type::write_type_info(writer& out) const
{
    switch (kind) {
    case nvarchar:
    case nchar:
        out.u8(kind == nvarchar ? nvarchar_type : nchar_type)
            .u16(length == max ? null_length : static_cast<quint16>(length * 2))
            .raw(server_collation());
        return;
    case varchar:
        out.u8(bigvarchar)
            .u16(length == max ? null_length : static_cast<quint16>(length))
            .raw(server_collation());
        return;
    case decimal:
        out.u8(decimaln)
            .u8(static_cast<quint8>(decimal_bytes(precision) + 1))
            .u8(static_cast<quint8>(precision))
            .u8(static_cast<quint8>(scale));
        return;
    case datetime:
    case bigint:
    case integer:
    case smallint:
    case floating:
    case bit: {
        const fixed_width& fixed = fixed_width_of(kind);
        out.u8(fixed.type).u8(fixed.bytes);
        return;
    }
    }
}

void column_type::write_value(writer& out, const QVariant& value) const
{
    const bool null = value.isNull();
    switch (kind) {
    case nvarchar:
    case nchar:
    case varchar: {
        QString text = value.toString();
        if (kind == nchar && length != max)
            text = text.leftJustified(length);
        const QByteArray bytes = kind == varchar ? to_gbk(text) : writer::to_ucs2(text);
        if (length != max) {
            out.u16(null ? null_length : static_cast<quint16>(bytes.size()));
            if (!null)
                out.raw(bytes);
            return;
        }
        if (null) {
            out.u64(plp_null);
            return;
        }
        out.u64(static_cast<quint64>(bytes.size()));
        for (qsizetype at = 0; at < bytes.size(); at += plp_chunk) {
            const QByteArray chunk = bytes.mid(at, plp_chunk);
            out.u32(static_cast<quint32>(chunk.size())).raw(chunk);
        }
        out.u32(0);
        return;
    }
    case decimal: {
        if (null) {
            out.u8(0);
            return;
        }
        QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', scale)
                                                           : value.toString().trimmed();
        const bool negative = text.startsWith(u'-');
        if (negative || text.startsWith(u'+'))
            text.remove(0, 1);
        QString whole = text.section(u'.', 0, 0);
        QString fraction = text.section(u'.', 1, 1);
        // Rounds half away from zero, as SQL Server converts.
        const bool round_up = fraction.size() > scale && fraction[scale] >= u'5';
        fraction = fraction.left(scale).leftJustified(scale, u'0');
        magnitude_bytes magnitude{};
        for (const QChar digit : whole + fraction)
            if (digit.isDigit())
                push_digit(magnitude, static_cast<unsigned>(digit.digitValue()));
        if (round_up) {
            // Adds one, carrying.
            for (quint8& byte : magnitude)
                if (++byte != 0)
                    break;
        }
        const int size = decimal_bytes(precision);
        out.u8(static_cast<quint8>(size + 1)).u8(negative && !is_zero(magnitude) ? 0 : 1);
        for (int i = 0; i < size; ++i)
            out.u8(magnitude[i]);
        return;
    }
    case datetime: {
        const std::optional<QDateTime> time = null ? std::nullopt : parse_time(value.toString());
        if (!time) {
            out.u8(0);
            return;
        }
        const qint64 ms = time->time().msecsSinceStartOfDay();
        out.u8(fixed_width_of(kind).bytes)
            .u32(static_cast<quint32>(datetime_epoch.daysTo(time->date())))
            .u32(static_cast<quint32>(std::llround(ms * datetime_ticks_per_second / 1000.0)));
        return;
    }
    case bigint:
    case integer:
    case smallint: {
        if (null) {
            out.u8(0);
            return;
        }
        const qint64 number = value.toLongLong();
        out.u8(fixed_width_of(kind).bytes);
        if (kind == bigint)
            out.u64(static_cast<quint64>(number));
        else if (kind == integer)
            out.u32(static_cast<quint32>(number));
        else
            out.u16(static_cast<quint16>(number));
        return;
    }
    case floating: {
        if (null) {
            out.u8(0);
            return;
        }
        const double number = value.toDouble();
        quint64 bits;
        std::memcpy(&bits, &number, sizeof bits);
        out.u8(fixed_width_of(kind).bytes).u64(bits);
        return;
    }
    case bit:
        if (null)
            out.u8(0);
        else
            out.u8(fixed_width_of(kind).bytes).u8(value.toLongLong() ? 1 : 0);
        return;
    }
}

parameter read_parameter(reader& in)
{
    parameter result{.name = in.b_text()};
    result.output = (in.u8() & 0x01) != 0;
    const quint8 type = in.u8();
    QVariant& value = result.value;

    switch (type) {
    case null_type:
        return result;
    case int1:
    case bit1:
    case int2:
    case int4:
    case int8:
    case real4:
    case float8:
    case datetime4:
    case datetime8:
    case money8:
    case money4:
        value = read_fixed(in, type);
        return result;
    case intn:
    case bitn:
    case fltn:
    case moneyn:
    case datetimen:
    case guid: {
        in.u8(); // the largest length of the type, which the value's own length makes moot
        const quint8 length = in.u8();
        if (length == 0)
            return result;
        if (type == guid) {
            value = QString::fromLatin1(in.take(length).toHex());
            return result;
        }
        static const std::map<std::pair<quint8, quint8>, quint8> fixed{
            {{intn, 1}, int1},           {{intn, 2}, int2},          {{intn, 4}, int4},
            {{intn, 8}, int8},           {{bitn, 1}, bit1},          {{fltn, 4}, real4},
            {{fltn, 8}, float8},         {{moneyn, 4}, money4},      {{moneyn, 8}, money8},
            {{datetimen, 4}, datetime4}, {{datetimen, 8}, datetime8}};
        const auto found = fixed.find({type, length});
        if (found == fixed.end())
            throw protocol_error("bad length of a nullable number");
        value = read_fixed(in, found->second);
        return result;
    }
    case decimaln:
    case numericn: {
        in.u8(); // the largest length of the type
        in.u8(); // the precision, which the length of the value already gives
        const int scale = in.u8();
        if (const quint8 length = in.u8(); length > 0)
            value = read_decimal(in, length, scale);
        return result;
    }
    case daten:
    case timen:
    case datetime2n:
    case datetimeoffsetn: {
        const int scale = type == daten ? 0 : in.u8();
        const quint8 length = in.u8();
        if (length == 0)
            return result;
        QTime clock(0, 0);
        if (type != daten) {
            const int time_bytes = scale <= 2 ? 3 : scale <= 4 ? 4 : 5;
            quint64 units = 0;
            const QByteArray bytes = in.take(time_bytes);
            for (int i = time_bytes - 1; i >= 0; --i)
                units = units << 8 | static_cast<quint8>(bytes[i]);
            clock =
                clock.addMSecs(static_cast<int>(units * 1000 / static_cast<quint64>(std::pow(10, scale))));
        }
        QDate day = date_epoch;
        if (type != timen) {
            const QByteArray bytes = in.take(3);
            const int days = static_cast<quint8>(bytes[0]) | static_cast<quint8>(bytes[1]) << 8 |
                             static_cast<quint8>(bytes[2]) << 16;
            day = date_epoch.addDays(days);
        }
        if (type == datetimeoffsetn)
            in.u16(); // the offset from UTC in minutes, which no column of ours keeps
        value = type == daten   ? day.toString("yyyy-MM-dd")
                : type == timen ? clock.toString("hh:mm:ss")
                                : time_text(QDateTime(day, clock));
        return result;
    }
    case nvarchar_type:
    case nchar_type:
    case bigvarchar:
    case bigchar:
    case bigvarbinary:
    case bigbinary: {
        const quint16 max_length = in.u16();
        const bool wide = type == nvarchar_type || type == nchar_type;
        const bool binary = type == bigvarbinary || type == bigbinary;
        if (!binary)
            in.take(5); // the collation: every narrow text is read in the server's code page
        if (max_length == null_length) {
            read_plp_text(in, wide, value);
            return result;
        }
        const quint16 length = in.u16();
        if (length == null_length)
            return result;
        const QByteArray bytes = in.take(length);
        value = binary ? QVariant(bytes)
                : wide ? QVariant(reader::from_ucs2(bytes))
                       : QVariant(from_gbk(bytes));
        return result;
    }
    case text_type:
    case ntext_type:
    case image_type: {
        in.u32(); // the largest length of the type
        if (type != image_type)
            in.take(5); // the collation: every narrow text is read in the server's code page
        const quint32 length = in.u32();
        if (length == 0xFFFFFFFF)
            return result;
        const QByteArray bytes = in.take(length);
        value = type == ntext_type  ? QVariant(reader::from_ucs2(bytes))
                : type == text_type ? QVariant(from_gbk(bytes))
                                    : QVariant(bytes);
        return result;
    }
    }
    throw protocol_error("parameter of an unknown type " + std::to_string(type));
}

} // namespace smsbot::tds
