#include "app/services/application_globals.h"

#include "app/services/gb_setup_done.h"
#include "app/services/gnv_efunction.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/gnv_winsock.h"
#include "app/services/sqlca.h"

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

} // namespace smsbot
