#include "platform/runtime/message_box.h"

namespace smsbot {

seam<box_answer(const box_request&)> show_box([](const box_request& box) {
    qWarning("%s: %s", qUtf8Printable(box.title), qUtf8Printable(box.text));
    return box.buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
});

void message_box(const QString& title, const QString& text, box_icon icon)
{
    show_box(box_request{title, text, icon});
}

bool confirm(const QString& title, const QString& text, box_icon icon)
{
    return show_box(box_request{title, text, icon, box_buttons::yes_no}) == box_answer::yes;
}

} // namespace smsbot
