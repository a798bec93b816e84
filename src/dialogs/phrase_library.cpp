#include "dialogs/phrase_library.h"

#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "platform/database/transaction.h"

namespace smsbot {

// Every row of the grid's update or none.
bool save_and_commit(uo_dw& grid)
{
    write_scope save(SQLCA);
    if (!grid.Update(false)) {
        SQLCA.rollback();
        return false;
    }
    if (!save.commit()) {
        SQLCA.rollback();
        tell_operator("保存失败：" + SQLCA.SQLErrText);
        return false;
    }
    grid.ResetUpdate();
    return true;
}

} // namespace smsbot
