#include "app/services/tell_operator.h"

#include "app/services/gnv_gvar.h"
#include "platform/runtime/message_box.h"

namespace smsbot {

void tell_operator(const QString& text)
{
    message_box(gnv_gvar->is_msg_title, text);
}

void tell_operator_in_passing(const QString& text)
{
    show_box(box_request{.title = gnv_gvar->is_msg_title, .text = text, .waits_for_answer = false});
}

} // namespace smsbot
