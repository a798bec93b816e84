#pragma once

#include "app/w_master.h"

namespace smsbot {

// A modal dialog that answers its opener with a text.
class w_response : public w_master {
    Q_OBJECT

public:
    // Shows the dialog and waits until it closes. The answer is also left in the message object. It is empty
    // when the dialog gave none, whatever an earlier dialog, or one opened from this one, has answered.
    QString Open();

protected:
    using w_master::w_master;

    void CloseWithReturn(const QString& answer);

private:
    QString answer_;
};

} // namespace smsbot
