#pragma once

#include "app/services/application_globals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/script_error.h"

#include <QApplication>
#include <QPointer>

#include <optional>

namespace smsbot {

class w_system_error;

// The application object: start-up, shut-down, and the last resort of every runtime error.
class botapp : public QApplication {
    Q_OBJECT

public:
    // The windows that start-up opens. They stand on higher layers, so they are handed in.
    struct windows {
        // Opens the gateway dialog and gives its answer.
        std::function<QString()> ask_gateway_settings;
        // The program runs until this window closes.
        std::function<QWidget*()> open_main_window;
        // The parameter of the first part that the stored gateway account lacks.
        std::function<std::optional<QString>()> missing_gateway_part;
    };

    botapp(int& argc, char** argv);
    ~botapp() override;

    // The whole life of the program. The result is its exit code: 0 if start-up got as far as the main
    // window.
    int run(const windows& to_open);

    // No exception leaves an event handler or a timer: it opens the system-error window.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool open(const windows& to_open);
    void close();
    // Shows the exception that is being handled.
    void systemerror(const QObject* origin);

    const decltype(show_box)::replacement real_boxes_;
    const decltype(show_box_while)::replacement real_waiting_boxes_;
    std::optional<application_globals> globals_;
    QPointer<QWidget> main_window_;
    QPointer<w_system_error> error_window_;
};

} // namespace smsbot
