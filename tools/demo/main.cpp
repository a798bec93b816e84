// Runs the real program on the sample database, against a gateway that prints what it receives.

#include "desktop.h"
#include "rig/child_process.h"
#include "rig/scratch_home.h"
#include "rig/stand_in_gateway.h"
#include "rig/till.h"

#include <QCoreApplication>

#include <csignal>
#include <iostream>

namespace {

using namespace smsbot::rig;

volatile std::sig_atomic_t interrupted = 0;

gateway_reply print_and_accept(const received_sms& sms)
{
    std::cout << sms.mobile.toStdString() << "  " << sms.text.toStdString() << std::endl;
    return gateway_reply::accepting(sms);
}

int until_closed(child_process& smsbot)
{
    constexpr int poll_ms = 100;
    while (!interrupted && smsbot.is_running())
        smsbot.waitForFinished(poll_ms);
    return interrupted || (smsbot.exitStatus() == QProcess::NormalExit && smsbot.exitCode() == 0)
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}

// Receipts are the last of the sample's messages in a tick.
int until_all_is_sent(child_process& smsbot, const till& shop)
{
    const auto all_sent = [&] {
        return shop.value("SELECT COUNT(*) FROM t_rm_sale WHERE cust_no IS NOT NULL AND sms_flag = '0'") ==
               "0";
    };
    wait_until([&] { return interrupted || !smsbot.is_running() || all_sent(); });
    std::cout << "\nRecorded as sent: "
              << shop.value("SELECT COUNT(*) FROM t_ms_send WHERE region = '1'").toStdString() << '\n';
    return all_sent() ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    smsbot::demo::on_ending_signals([](int) { interrupted = 1; });

    stand_in_gateway gateway;
    gateway.respond_with(print_and_accept);

    const scratch_home home;
    home.install("torveat6_hq");
    const till shop(home.database_path());
    shop.run_file("sqlite/schema.sql");
    shop.run_file("sqlite/sample.sql");
    shop.set_gateway(gateway.address());

    const QString platform = smsbot::demo::display_platform();
    const bool has_display = !platform.isEmpty();
    std::cout << "Sample database: " << home.database_path().toStdString() << '\n'
              << (has_display
                      ? "The messages appear on the page 发送记录. Close the window or press Ctrl+C to end."
                      : "There is no display, so smsbot runs off screen.")
              << "\n\nThe stand-in gateway receives:" << std::endl;

    // A development run does not hide in the notification area. It takes its icon from the working folder.
    qputenv("SMSBOT_DEV", "1");
    // Off screen there is no notification area, about which Qt would complain.
    qputenv("QT_LOGGING_RULES", "qt.core.qobject.connect=false");
    child_process smsbot;
    smsbot.setWorkingDirectory(SMSBOT_SOURCE_FOLDER);
    smsbot.launch_smsbot(has_display ? platform : "offscreen");
    return has_display ? until_closed(smsbot) : until_all_is_sent(smsbot, shop);
}
