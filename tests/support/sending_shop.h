#pragma once

#include "jobs/jobs.h"
#include "rig/stand_in_gateway.h"
#include "support/shop.h"

namespace smsbot::test {

// A store with a gateway account, and a gateway that accepts everything.
class sending_shop : public shop {
protected:
    sending_shop() { till.set_gateway(gateway.address()); }

    // What one round of the jobs sends, as "mobile;text".
    QStringList tick()
    {
        run_jobs(context, {.tables = true, .banquets = true});
        return gateway.take_messages();
    }

    // Member "1" has the number 13800000001, and so on. `columns` are assignments such as "points = 5".
    void add_member(int number, const QString& columns = "sms_flag = '1'") const
    {
        till.run("INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile, oper_time) VALUES (?, '张三', ?, ?)",
                 {number, QString::number(13800000000 + number), format_date_time(clock.now)});
        till.run("UPDATE t_rm_vip_info SET " + columns + " WHERE cust_no = ?", {number});
    }

    rig::stand_in_gateway gateway;
    job_context context{.signature = "店", .stock_no = "01"};
};

} // namespace smsbot::test
