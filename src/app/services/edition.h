#pragma once

namespace smsbot {

// The values of AppVerName: which point-of-sale database an installation serves.
namespace edition {
inline constexpr auto store = "torveat6";
inline constexpr auto head_office = "torveat6_hq";
inline constexpr auto hotel = "qenhotelv4";
inline constexpr auto retail = "praxmallv7";
inline constexpr auto restaurant6_store = "qenrestv6fb";
inline constexpr auto restaurant6_head_office = "qenrestv6zb";
} // namespace edition

bool on_edition(const char* name);
// The store's or the head office's.
bool on_restaurant_database();

} // namespace smsbot
