#pragma once

#include "controls/buttons/u_newstyle_button_xp.h"
#include "platform/ui/controls.h"

#include <QBoxLayout>

namespace smsbot {

// Adds a command button to a row of the window or page that owns it. `on_click` is one of the owner's member
// functions, or any callable.
template <class Button = u_newstyle_button_xp, class Owner, class Handler>
Button* add_button(QBoxLayout* row, const QString& name, const QString& caption, Owner* owner,
                   Handler on_click)
{
    auto* button = make_control<Button>(name, caption, owner);
    button->setAutoDefault(false);
    row->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, owner, on_click);
    return button;
}

// A row at the end of the column, whose buttons stand to the right.
inline QHBoxLayout* add_button_row(QBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    column->addLayout(row);
    return row;
}

} // namespace smsbot
