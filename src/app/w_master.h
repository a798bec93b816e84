#pragma once

#include <QDialog>

namespace smsbot {

// The ancestor of the dialogs: Esc closes them, and a development run shows their class names.
class w_master : public QDialog {
    Q_OBJECT

public:
    void ue_close() { close(); }
    void ue_set_title();

protected:
    w_master(const QString& class_name, const QString& title, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace smsbot
