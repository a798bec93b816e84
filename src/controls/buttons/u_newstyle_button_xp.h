#pragma once

#include "controls/buttons/u_newstyle_button.h"

namespace smsbot {

// The command button of the program's windows.
class u_newstyle_button_xp : public u_newstyle_button {
    Q_OBJECT

public:
    explicit u_newstyle_button_xp(const QString& text, QWidget* parent = nullptr)
        : u_newstyle_button(text, parent)
    {
        of_setstyle(button_style::xp);
    }
};

} // namespace smsbot
