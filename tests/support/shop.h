#pragma once

#include "app/services/application_globals.h"
#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "rig/scratch_home.h"
#include "rig/till.h"
#include "support/printers.h"
#include "support/seams.h"

namespace smsbot::test {

// The program as it stands after start-up, connected to a new, empty store database.
class shop : public testing::Test {
protected:
    shop()
    {
        till.run_file("sqlite/schema.sql");
        home.install(edition::store);
        gnv_gvar->is_ini_file = home.path("smsbot.ini");
        gnv_gvar->is_app_ver_name = edition::store;
        gnv_gvar->is_reg_key = rig::scratch_home::connection_key;
    }

    void SetUp() override { ASSERT_TRUE(gnv_function->of_connect_db()); }

    // Makes every "INSERT", "UPDATE" or "DELETE" on the table fail.
    void refuse(const QString& operation, const QString& table) const
    {
        till.run(
            QString("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(operation, table));
    }

    rig::scratch_home home;
    rig::till till{home.database_path()};
    box_recorder boxes;
    stopped_clock clock;
    application_globals globals;
};

} // namespace smsbot::test
