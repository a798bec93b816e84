#include "platform/runtime/ending.h"

namespace smsbot {
namespace {

bool ending = false;

} // namespace

void set_ending(bool now_ending)
{
    ending = now_ending;
}

bool is_ending()
{
    return ending;
}

} // namespace smsbot
