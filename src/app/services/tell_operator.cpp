#include "app/services/tell_operator.h"

#include "app/services/gnv_gvar.h"
#include "platform/runtime/message_box.h"

namespace smsbot {

void tell_operator(const QString& text)
{
    message_box(gnv_gvar->is_msg_title, text);
}

} // namespace smsbot
