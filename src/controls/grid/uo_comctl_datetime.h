#pragma once

#include "controls/grid/nvo_comctl_datetime.h"

namespace smsbot {

// The date picker that a page places. It starts at the current time and shows "yyyy-MM-dd".
class uo_comctl_datetime : public QWidget {
    Q_OBJECT

public:
    explicit uo_comctl_datetime(QWidget* parent = nullptr);

    nvo_comctl_datetime& of_getpicker() { return inv_picker; }
    QDateTime of_getdatetime() const { return inv_picker.of_getdatetime(); }
    bool of_setdatetime(const QDateTime& value) { return inv_picker.of_setdatetime(value); }
    bool of_setformat(const QString& format) { return inv_picker.of_setformat(format); }

private:
    nvo_comctl_datetime inv_picker;
};

} // namespace smsbot
