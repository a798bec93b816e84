#include "app/w_master.h"

#include "platform/os/host.h"

#include <QKeyEvent>

namespace smsbot {

w_master::w_master(const QString& class_name, const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(class_name);
    setWindowTitle(title);
    // Posted, so that it also reaches a title that the descendant sets.
    QMetaObject::invokeMethod(this, &w_master::ue_set_title, Qt::QueuedConnection);
}

void w_master::ue_set_title()
{
    if (host::is_development_run())
        setWindowTitle(windowTitle() + u'[' + objectName() + u']');
}

void w_master::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        QMetaObject::invokeMethod(this, &w_master::ue_close, Qt::QueuedConnection);
    else
        QDialog::keyPressEvent(event);
}

} // namespace smsbot
