#pragma once

#include "platform/text/int128.h"

#include <QString>

#include <compare>
#include <optional>

namespace smsbot {

// An exact number for money and points: up to 24 digits before the point and 12 after it.
class decimal {
public:
    constexpr decimal() = default;
    constexpr decimal(qint64 whole) : units_(whole * units_per_one) {}
    constexpr decimal(int whole) : decimal(qint64{whole}) {}
    decimal(double) = delete;

    // Reads "12", "-0.5", ".5" or "1e3", with white space around it. Nothing for any other text.
    static std::optional<decimal> parse(QStringView text);

    // Without trailing zeros: "100", "250.5".
    QString to_text() const;
    // With exactly so many decimals; halves round away from zero.
    QString to_fixed(int places) const;
    // Without the fraction, and held within the range of the result.
    qint64 to_whole() const;

    friend constexpr auto operator<=>(decimal, decimal) = default;
    friend constexpr decimal operator+(decimal a, decimal b) { return from_units(a.units_ + b.units_); }
    friend constexpr decimal operator-(decimal a) { return from_units(-a.units_); }
    // A product beyond the range stays at its end.
    friend decimal operator*(decimal a, int factor);

private:
    using wide = int128;
    static constexpr int scale = 12;
    static constexpr int max_digits = 24 + scale;
    static constexpr wide units_per_one = 1'000'000'000'000;

    static constexpr wide power_of_ten(int exponent)
    {
        return exponent > 0 ? 10 * power_of_ten(exponent - 1) : 1;
    }

    static constexpr decimal from_units(wide units)
    {
        decimal result;
        result.units_ = units;
        return result;
    }

    wide units_ = 0;
};

// How settings are read: a text that is no number counts as 0.
decimal to_decimal(QStringView text);
qint64 to_whole_number(QStringView text);

} // namespace smsbot
