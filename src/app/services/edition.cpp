#include "app/services/edition.h"

#include "app/services/gnv_gvar.h"

namespace smsbot {

bool on_edition(const char* name)
{
    return gnv_gvar->is_app_ver_name == QLatin1String(name);
}

bool on_restaurant_database()
{
    return on_edition(edition::store) || on_edition(edition::head_office);
}

} // namespace smsbot
