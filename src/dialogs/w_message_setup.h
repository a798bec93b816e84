#pragma once

#include "app/w_response.h"

namespace smsbot {

class gateway_form;

// The gateway dialog. Answers "1" once the account is stored and "0" when cancelled.
class w_message_setup : public w_response {
    Q_OBJECT

public:
    explicit w_message_setup(QWidget* parent = nullptr);

private:
    // Tells the operator of the first required value that is missing. The address is not required.
    bool is_complete();
    void save();

    gateway_form* form_;
};

} // namespace smsbot
