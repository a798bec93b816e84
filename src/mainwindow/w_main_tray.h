#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <QWidget>

namespace smsbot {

// A window with an icon in the notification area: minimising hides it, and a double click brings it back.
class w_main_tray : public QWidget {
    Q_OBJECT

public:
    QIcon il_hicon;
    bool ib_in_tray = false;
    // Whether a double click also hides the visible window.
    bool ib_allow_hide = true;

    // The file is used only in a development run; otherwise the icon is the window's own. Answers 1, or -1
    // after a message when there is no icon.
    int of_addtrayicon(const QString& icon_file, const QString& tip);
    void of_removetrayicon();
    void of_toggletray();
    void ue_trayicon(QSystemTrayIcon::ActivationReason reason);

protected:
    explicit w_main_tray(QWidget* parent);

    // Does nothing, and answers false, where no icon would lead back to the window.
    bool hide_to_tray();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSystemTrayIcon* tray_icon_;
};

} // namespace smsbot
