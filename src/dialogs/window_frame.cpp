#include "dialogs/window_frame.h"

#include "controls/grid/uo_logoline_mess.h"
#include "platform/ui/controls.h"

namespace smsbot {

window_frame add_window_frame(QWidget* window, const QString& bar_name, const QString& header_name)
{
    const window_frame frame{make_control<uo_response_bar>(bar_name, window), new QVBoxLayout};
    frame.content->setContentsMargins(9, 4, 9, 9);
    frame.content->setSpacing(8);

    auto* layout = new QGridLayout(window);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(frame.bar, 0, 0, 2, 1);
    layout->addWidget(make_control<uo_logoline_mess>(header_name, window), 0, 1);
    layout->addLayout(frame.content, 1, 1);
    layout->setRowStretch(1, 1);
    return frame;
}

} // namespace smsbot
