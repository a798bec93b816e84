#include "platform/os/balance_decoder.h"

namespace smsbot {

balance_decoder load_balance_decoder(const QString& library)
{
    return load_balance_decoder_here(library);
}

} // namespace smsbot
