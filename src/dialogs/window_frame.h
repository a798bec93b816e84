#pragma once

#include "dialogs/uo_response_bar.h"

#include <QVBoxLayout>

namespace smsbot {

// The look that the program's larger windows share: the bar on the left and the header line on top.
struct window_frame {
    uo_response_bar* bar;
    // What the window fills, under the header line.
    QVBoxLayout* content;
};

window_frame add_window_frame(QWidget* window, const QString& bar_name, const QString& header_name);

} // namespace smsbot
