#include "mainwindow/w_main_tray.h"

#include "app/services/application_names.h"
#include "platform/runtime/message_box.h"
#include "platform/text/gbk.h"
#include "platform/ui/notification_area.h"

#include <QEvent>
#include <QPixmap>

namespace smsbot {
namespace {

constexpr int max_tip_bytes = 63;

} // namespace

w_main_tray::w_main_tray(QWidget* parent) : QWidget(parent), tray_icon_(new QSystemTrayIcon(this))
{
    connect(tray_icon_, &QSystemTrayIcon::activated, this, &w_main_tray::ue_trayicon);
    of_addtrayicon("image/botapp.ico", gs_app_title);
}

int w_main_tray::of_addtrayicon(const QString& icon_file, const QString& tip)
{
    if (il_hicon.isNull())
        il_hicon = QIcon(QPixmap(":/" + icon_file));
    if (il_hicon.isNull()) {
        message_box("Error", "图标装载失败!");
        return -1;
    }
    tray_icon_->setIcon(il_hicon);
    tray_icon_->setToolTip(left_gbk_bytes(tip, max_tip_bytes));
    tray_icon_->show();
    return 1;
}

void w_main_tray::of_removetrayicon()
{
    tray_icon_->hide();
    il_hicon = {};
}

void w_main_tray::ue_trayicon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        of_toggletray();
}

void w_main_tray::of_toggletray()
{
    if (ib_in_tray) {
        ib_in_tray = false;
        showNormal();
        raise();
        activateWindow();
    } else if (ib_allow_hide) {
        hide_to_tray();
    }
}

bool w_main_tray::hide_to_tray()
{
    if (!tray_icon_->isVisible() || !notification_area_shown())
        return false;
    hide();
    ib_in_tray = true;
    return true;
}

void w_main_tray::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Posted: a window that hides while the window manager is still minimising it keeps its taskbar button.
    // By the time it runs, the operator may have restored the window.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isMinimized())
                    hide_to_tray();
            },
            Qt::QueuedConnection);
}

void w_main_tray::closeEvent(QCloseEvent* event)
{
    of_removetrayicon();
    QWidget::closeEvent(event);
}

} // namespace smsbot
