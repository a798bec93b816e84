#pragma once

#include <QWidget>

#include <utility>

namespace smsbot {

// Creates a control under its name. The last argument is its parent, which owns it.
template <class Control, class... Arguments>
Control* make_control(const QString& name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(name);
    return control;
}

} // namespace smsbot
