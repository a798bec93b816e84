#include "app/services/globals.h"

#include "platform/runtime/message_box.h"

namespace smsbot {

application_globals::application_globals()
{
    gnv_gvar = std::make_unique<nvo_gvar>();
    gnv_efunction = std::make_unique<nvo_efunction>();
    gnv_function = std::make_unique<nvo_function>();
    gnv_winsock = std::make_unique<net::winsock>();
    gb_setup_done = false;
}

application_globals::~application_globals()
{
    gnv_gvar.reset();
    gnv_efunction.reset();
    gnv_function.reset();
    gnv_winsock.reset();
    SQLCA.disconnect();
}

bool on_edition(const char* name)
{
    return gnv_gvar->is_app_ver_name == QLatin1String(name);
}

bool on_restaurant_database()
{
    return on_edition(edition::store) || on_edition(edition::head_office);
}

ini_file notifier_ini()
{
    return ini_file(gnv_gvar->is_ini_file);
}

void tell_operator(const QString& text)
{
    message_box(gnv_gvar->is_msg_title, text);
}

} // namespace smsbot
