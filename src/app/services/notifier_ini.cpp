#include "app/services/notifier_ini.h"

#include "app/services/gnv_gvar.h"

namespace smsbot {

ini_file notifier_ini()
{
    return ini_file(gnv_gvar->is_ini_file, ini_file::form::as_written);
}

} // namespace smsbot
