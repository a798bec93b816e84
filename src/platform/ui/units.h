#pragma once

// Layout units, in which windows and grids are measured: 32/7 to a pixel across and 4 to a pixel down, before
// Qt's own scaling.
namespace smsbot::units {

namespace detail {
constexpr int scaled(long long value, int numerator, int denominator)
{
    return static_cast<int>((2 * value * numerator + (value < 0 ? -denominator : denominator)) /
                            (2LL * denominator));
}
} // namespace detail

constexpr int x_to_pixels(int units)
{
    return detail::scaled(units, 7, 32);
}

constexpr int y_to_pixels(int units)
{
    return detail::scaled(units, 1, 4);
}

constexpr int x_from_pixels(int pixels)
{
    return detail::scaled(pixels, 32, 7);
}

constexpr int y_from_pixels(int pixels)
{
    return detail::scaled(pixels, 4, 1);
}

} // namespace smsbot::units
