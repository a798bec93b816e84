#pragma once

#include <QtGlobal>

#include <compare>
#include <concepts>
#include <cstdint>

namespace smsbot {

// A signed 128-bit integer in two's complement, for exact decimals: every C++20 compiler has 64-bit integers,
// while __int128 is missing from MSVC and from 32-bit GCC. Arithmetic wraps like unsigned integers do.
class int128 {
public:
    constexpr int128() = default;
    template <std::signed_integral T>
    constexpr int128(T value) : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(std::uint64_t(qint64{value}))
    {
    }

    // The low 64 bits, as a cast to a narrower integer would give them.
    constexpr explicit operator qint64() const { return qint64(low_); }
    constexpr explicit operator int() const { return int(low_); }

    friend constexpr bool operator==(int128, int128) = default;
    friend constexpr std::strong_ordering operator<=>(int128 a, int128 b)
    {
        if (a.high_ != b.high_)
            return qint64(a.high_) <=> qint64(b.high_);
        return a.low_ <=> b.low_;
    }

    friend constexpr int128 operator+(int128 a, int128 b)
    {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr int128 operator-(int128 a) { return int128{~a.high_, ~a.low_} + 1; }
    friend constexpr int128 operator-(int128 a, int128 b) { return a + -b; }

    friend constexpr int128 operator*(int128 a, int128 b)
    {
        // The low halves' full product, from 32-bit pieces; the cross terms only reach the high half.
        const std::uint64_t a0 = a.low_ & 0xFFFF'FFFF, a1 = a.low_ >> 32;
        const std::uint64_t b0 = b.low_ & 0xFFFF'FFFF, b1 = b.low_ >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFF'FFFF) + (p10 & 0xFFFF'FFFF);
        const std::uint64_t low = (middle << 32) | (p00 & 0xFFFF'FFFF);
        const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return {high + a.high_ * b.low_ + a.low_ * b.high_, low};
    }

    // Both round toward zero, and the remainder has the dividend's sign, as with the built-in integers.
    friend constexpr int128 operator/(int128 a, int128 b)
    {
        int128 remainder;
        return divide(a, b, remainder);
    }
    friend constexpr int128 operator%(int128 a, int128 b)
    {
        int128 remainder;
        divide(a, b, remainder);
        return remainder;
    }

    constexpr int128& operator++() { return *this = *this + 1; }
    constexpr int128& operator+=(int128 other) { return *this = *this + other; }
    constexpr int128& operator*=(int128 other) { return *this = *this * other; }
    constexpr int128& operator/=(int128 other) { return *this = *this / other; }

private:
    constexpr int128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr bool is_negative() const { return qint64(high_) < 0; }
    constexpr int128 magnitude() const { return is_negative() ? -*this : *this; }
    constexpr bool bit(int index) const
    {
        return ((index < 64 ? low_ >> index : high_ >> (index - 64)) & 1) != 0;
    }
    constexpr int128 shifted_left_with(bool lowest) const
    {
        return {(high_ << 1) | (low_ >> 63), (low_ << 1) | (lowest ? 1 : 0)};
    }
    // Unsigned comparison of magnitudes, which may use the sign bit.
    friend constexpr bool below(int128 a, int128 b)
    {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }

    // Of the magnitudes: by the machine where both fit in 64 bits, as most sums of money do, and otherwise by
    // long division, one bit at a time.
    static constexpr int128 divide(int128 dividend, int128 divisor, int128& remainder)
    {
        const int128 n = dividend.magnitude(), d = divisor.magnitude();
        int128 quotient;
        if (n.high_ == 0 && d.high_ == 0 && d.low_ != 0) {
            quotient = {0, n.low_ / d.low_};
            remainder = {0, n.low_ % d.low_};
        } else {
            remainder = 0;
            for (int i = 127; i >= 0; --i) {
                remainder = remainder.shifted_left_with(n.bit(i));
                quotient = quotient.shifted_left_with(false);
                if (!below(remainder, d)) {
                    remainder = remainder - d;
                    quotient.low_ |= 1;
                }
            }
        }
        const bool negative_quotient = dividend.is_negative() != divisor.is_negative();
        if (dividend.is_negative())
            remainder = -remainder;
        return negative_quotient ? -quotient : quotient;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace smsbot
