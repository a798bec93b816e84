#include "platform/ui/box_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace smsbot {
namespace {

QMessageBox::Icon qt_icon(box_icon icon)
{
    switch (icon) {
    case box_icon::information:
        return QMessageBox::Information;
    case box_icon::exclamation:
        return QMessageBox::Warning;
    case box_icon::stop_sign:
        return QMessageBox::Critical;
    case box_icon::question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

box_answer show_box_window(const box_request& request)
{
    QMessageBox box(qt_icon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Texts quote names and server messages, which must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    if (request.beep)
        QApplication::beep();

    if (request.buttons == box_buttons::ok) {
        box.addButton(QMessageBox::Ok)->setText("确定");
        box.exec();
        return box_answer::ok;
    }
    box.addButton(QMessageBox::Yes)->setText("是(&Y)");
    box.addButton(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? box_answer::yes : box_answer::no;
}

} // namespace smsbot
