#pragma once

#include "mainwindow/pages/settings_page.h"

namespace smsbot {

// tabpage_2: when the owner gets the day's sales, and on which number.
class daily_report_page : public settings_page {
    Q_OBJECT

public:
    explicit daily_report_page(QWidget* parent = nullptr);

    void load();

private:
    QLineEdit* hour_;
    QLineEdit* minute_;
};

} // namespace smsbot
