#pragma once

#include <QString>

namespace smsbot::test {

// A shop on either engine whose queue the test fills by hand, as another system fills it.
template <class engine_shop>
class queue_shop : public engine_shop {
protected:
    void enqueue(const QString& text, const QString& mobile = "13800000001",
                 const QString& planned = "2024-05-20 11:00:00") const
    {
        this->till.run(
            "INSERT INTO t_ms_send (mess, mobile, send_date, group_no, cust_no) VALUES (?, ?, ?, '01', '1')",
            {text, mobile, planned});
    }

    // Adds member 1 and queues three rows: one with a placeholder for the member, one that another shop has
    // signed and that is due earlier, and one planned for a second after the stopped clock.
    void enqueue_signed_unsigned_and_later()
    {
        this->add_member(1);
        enqueue("#cust您好");
        enqueue("已签名[别家]", "13800000002", "2024-05-20 10:00:00");
        enqueue("明天", "13800000001", "2024-05-20 12:00:01");
    }
};

} // namespace smsbot::test
