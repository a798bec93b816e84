#pragma once

#include <QProcess>

#include <chrono>
#include <functional>

namespace smsbot::rig {

// A program that runs no longer than this object, nor than this process however that ends.
class child_process : public QProcess {
public:
    child_process();
    ~child_process() override { stop(); }

    // These throw when the program cannot be started.
    void launch(const QString& program, const QStringList& arguments = {});
    // The real program, on the given Qt platform. Its output goes to ours.
    void launch_smsbot(const QString& platform = "offscreen");

    // With SIGKILL.
    void stop();
    bool is_running();
    qint64 resident_bytes() const;
};

// Polls until the condition holds; false when patience runs out first.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::seconds patience = std::chrono::seconds(60));

} // namespace smsbot::rig
