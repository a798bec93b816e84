#include "messaging/f_get_dec_restv5.h"

#include "app/services/gnv_efunction.h"

namespace smsbot {

std::optional<decimal> f_get_dec_restv5(const nullable_text& stored)
{
    if (is_blank(stored))
        return 0;
    const nullable_text number = gnv_efunction->F2(*stored);
    return number ? std::optional(to_decimal(*number)) : std::nullopt;
}

} // namespace smsbot
