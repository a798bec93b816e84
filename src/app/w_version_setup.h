#pragma once

#include "app/w_response.h"

class QCheckBox;

namespace smsbot {

// Asks, on the first start, which database this installation serves. Answers "1" once the installation values
// are written and "0" when cancelled.
class w_version_setup : public w_response {
    Q_OBJECT

public:
    explicit w_version_setup(QWidget* parent = nullptr);

private:
    void write_installation_values();

    QCheckBox* head_office_;
};

} // namespace smsbot
