#include "app/operator_action.h"

#include "app/services/tell_operator.h"
#include "platform/runtime/waiting.h"

namespace smsbot::operator_action {

bool may_act_now()
{
    if (!is_waiting())
        return true;
    tell_operator_in_passing("程序正在等待数据库或短信网关，请稍后再试。");
    return false;
}

} // namespace smsbot::operator_action
