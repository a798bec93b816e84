#pragma once

#include "rig/child_process.h"
#include "rig/scratch_home.h"
#include "rig/stand_in_gateway.h"
#include "rig/till.h"
#include "support/printers.h"

namespace smsbot::test {

// The real program, installed for a store with a gateway account. It ticks several times a second.
class installation : public testing::Test {
protected:
    installation()
    {
        home.install("torveat6");
        till.run_file("sqlite/schema.sql");
        till.set_gateway(gateway.address());
        till.set_mess_parm("auto_time", "0.001");
        set_time_limit(60);
    }

    // The reachability check goes to a server of its own, so that ticks can be counted whatever the gateway
    // does.
    void set_time_limit(int seconds) const
    {
        home.write("smsbot.ini", QString("[gateway]\nhost_kyt=%1\ntimeout_seconds=%2\n")
                                     .arg(checked.host())
                                     .arg(seconds)
                                     .toUtf8());
    }

    // Waits until a tick that began after this call has ended.
    void wait_for_a_tick()
    {
        // One more for a check that has been made but not yet counted.
        const int enough = checked.checks() + 3;
        rig::wait_until([&] { return checked.checks() >= enough || !smsbot.is_running(); });
        ASSERT_GE(checked.checks(), enough) << "smsbot has stopped ticking";
    }

    // Members 1 and on, each due the message "<number>[好味馆]".
    void add_new_members(int count) const
    {
        till.set_mess_parm("vip_new", "1/#cust");
        till.run_for(count, R"(INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile)
                               SELECT i + known, i + known, 13800000000 + i + known
                               FROM n, (SELECT COUNT(*) AS known FROM t_rm_vip_info))");
    }

    int count(const QString& rows) const { return till.value("SELECT COUNT(*) FROM " + rows).toInt(); }

    rig::stand_in_gateway gateway;
    rig::stand_in_gateway checked;
    rig::scratch_home home;
    rig::till till{home.database_path()};
    rig::child_process smsbot;
};

} // namespace smsbot::test
