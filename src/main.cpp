#include "app/botapp.h"
#include "dialogs/w_message_setup.h"
#include "mainwindow/w_botapp.h"
#include "messaging/gateway_settings.h"

int main(int argc, char** argv)
{
    using namespace smsbot;
    botapp application(argc, argv);
    return application.run({.ask_gateway_settings = [] { return w_message_setup().Open(); },
                            .open_main_window = [] { return new w_botapp; },
                            .missing_gateway_part = missing_gateway_parameter});
}
