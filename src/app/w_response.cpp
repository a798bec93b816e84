#include "app/w_response.h"

#include "platform/ui/message_object.h"

namespace smsbot {

QString w_response::Open()
{
    Message.StringParm.clear();
    answer_.clear();
    exec();
    Message.StringParm = answer_;
    return answer_;
}

void w_response::CloseWithReturn(const QString& answer)
{
    answer_ = answer;
    accept();
}

} // namespace smsbot
