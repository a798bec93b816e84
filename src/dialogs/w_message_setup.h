#pragma once

#include "app/w_response.h"

#include <optional>

namespace smsbot {

class gateway_form;

// The gateway dialog. Answers "1" once the account is stored and "0" when cancelled.
class w_message_setup : public w_response {
    Q_OBJECT

public:
    explicit w_message_setup(QWidget* parent = nullptr);

private:
    struct missing_value {
        QWidget* box;
        QString request;
    };

    // The first required value that is missing, in the order of the boxes.
    std::optional<missing_value> first_missing() const;
    // Tells the operator of that value and leads to its box.
    bool is_complete();
    void save();

    gateway_form* form_;
};

} // namespace smsbot
