#include "controls/grid/uo_comctl_datetime.h"

#include <QHBoxLayout>

namespace smsbot {

uo_comctl_datetime::uo_comctl_datetime(QWidget* parent) : QWidget(parent)
{
    // A child and not this widget itself, because the wrapper is free to destroy its picker.
    auto* picker = new date_time_picker(picker_style::plain, this);
    inv_picker.of_attach(picker);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(picker);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusProxy(picker);
}

} // namespace smsbot
