#pragma once

#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "mainwindow/w_botapp.h"
#include "support/operator.h"
#include "support/sending_shop.h"

#include <QTabWidget>

namespace smsbot::test {

// The real main window on a real database. It ticks only when a test makes its timer run out.
class main_window : public sending_shop {
protected:
    void TearDown() override
    {
        for (QWidget* error : visible_windows("w_system_error")) {
            ADD_FAILURE() << "the error window is open";
            error->close();
        }
    }

    w_botapp& open(const char* on_edition = edition::store)
    {
        gnv_gvar->is_app_ver_name = on_edition;
        window = std::make_unique<w_botapp>();
        timer().stop();
        return *window;
    }

    QTimer& timer() const { return *window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    void run_out_timer() const
    {
        timer().start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer().isActive() || timer().interval() != 0; }));
    }

    QTabWidget& tabs() const { return control<QTabWidget>(*window, "tab_1"); }
    void turn_to(const QString& page) const { tabs().setCurrentWidget(&control(*window, page)); }
    bool shows(const QString& name) const { return control(*window, name).isVisible(); }

    QString stored(const QString& key) const
    {
        return till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = '" + key + "'");
    }

    void enqueue(const QString& text, const QString& mobile = "13800000001") const
    {
        till.run("INSERT INTO t_ms_send (mess, mobile, send_date) VALUES (?, ?, '2024-05-20 11:00:00')",
                 {text, mobile});
    }

    std::unique_ptr<w_botapp> window;
};

} // namespace smsbot::test
