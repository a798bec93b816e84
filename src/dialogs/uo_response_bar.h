#pragma once

#include <QWidget>

namespace smsbot {

// The decoration along a window's left edge: two lines and the program's picture.
class uo_response_bar : public QWidget {
    Q_OBJECT

public:
    explicit uo_response_bar(QWidget* parent = nullptr);

    // The height is in layout units. The lines and the picture follow it.
    void of_resize(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace smsbot
