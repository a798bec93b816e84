#pragma once

#include <QString>

namespace smsbot {

// Carries a dialog's answer to its opener.
struct message_object {
    QString StringParm;
};

inline message_object Message;

} // namespace smsbot
