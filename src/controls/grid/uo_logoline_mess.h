#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;

namespace smsbot {

// A window's header: the program's title above an etched line.
class uo_logoline_mess : public QWidget {
    Q_OBJECT

public:
    // Starts out across the whole width of its parent.
    explicit uo_logoline_mess(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void stretch_lines();

    QCheckBox* cbx_1;
    QFrame* ln_1;
    QFrame* ln_2;
};

} // namespace smsbot
