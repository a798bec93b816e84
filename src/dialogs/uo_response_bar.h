#pragma once

#include <QWidget>

namespace smsbot {

// The decoration along a window's left edge: two lines and the program's picture. Its height is whatever the
// window's layout gives it, and the lines follow it.
class uo_response_bar : public QWidget {
    Q_OBJECT

public:
    explicit uo_response_bar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace smsbot
