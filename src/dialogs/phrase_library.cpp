#include "dialogs/phrase_library.h"

#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"

namespace smsbot {

bool save_and_commit(uo_dw& grid)
{
    if (!grid.Update(false)) {
        SQLCA.rollback();
        return false;
    }
    if (!SQLCA.commit()) {
        SQLCA.rollback();
        tell_operator("保存失败：" + SQLCA.SQLErrText);
        return false;
    }
    grid.ResetUpdate();
    return true;
}

} // namespace smsbot
