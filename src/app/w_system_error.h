#pragma once

#include "app/w_master.h"
#include "platform/runtime/script_error.h"

namespace smsbot {

class datawindow_control;

// Shows a runtime error that nothing handled. Closing it lets the program go on.
class w_system_error : public w_master {
    Q_OBJECT

public:
    explicit w_system_error(QWidget* parent = nullptr);

    // Replaces whatever was shown before. `where` names the window in which the error occurred.
    void show_error(const script_error& error, const QString& where);

signals:
    // The operator wants the program to end.
    void halt_requested();

private:
    void print_report() const;

    datawindow_control* dw_error_;
};

} // namespace smsbot
