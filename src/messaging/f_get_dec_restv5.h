#pragma once

#include "platform/text/decimal.h"
#include "platform/text/text.h"

namespace smsbot {

// A card balance in the point-of-sale system's stored form, as a number. A blank text, or one that decodes to
// no number, is 0. Null only when the decoder itself answers null.
std::optional<decimal> f_get_dec_restv5(const nullable_text& stored);

} // namespace smsbot
