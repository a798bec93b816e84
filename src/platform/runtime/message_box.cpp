#include "platform/runtime/message_box.h"

#include <thread>

namespace smsbot {

seam<box_answer(const box_request&)> show_box([](const box_request& box) {
    qWarning("%s: %s", qUtf8Printable(box.title), qUtf8Printable(box.text));
    return box.buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
});

seam<bool(const box_request&, std::chrono::milliseconds, const std::function<bool()>&)> show_box_while(
    [](const box_request& box, std::chrono::milliseconds pause, const std::function<bool()>& attempt) {
        qWarning("%s: %s", qUtf8Printable(box.title), qUtf8Printable(box.text));
        while (!attempt())
            std::this_thread::sleep_for(pause);
        return true;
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
