#pragma once

class QWidget;

namespace smsbot {

// One way of showing a datastore. The control tells it what has changed there.
class dw_view {
public:
    virtual ~dw_view() = default;

    virtual QWidget& widget() = 0;

    virtual void show_objects() = 0;
    virtual void show_rows() = 0;
    virtual void show_items() = 0;
    virtual void show_current_cell() = 0;
};

} // namespace smsbot
