#include "platform/ui/box_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <memory>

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

// Room beside the title for the window's icon and its buttons, which the window manager draws.
constexpr int title_bar_extras = 120;

// A message box fits its text, and a short text would leave the title cut off.
void make_room_for_the_title(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const int width = box.fontMetrics().horizontalAdvance(title) + title_bar_extras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

box_answer show_box_window(const box_request& request)
{
    auto box = std::make_unique<QMessageBox>(qt_icon(request.icon), request.title, request.text,
                                             QMessageBox::NoButton, QApplication::activeWindow());
    // Texts quote names and server messages, which must not be taken for markup.
    box->setTextFormat(Qt::PlainText);
    make_room_for_the_title(*box, request.title);
    if (request.beep)
        QApplication::beep();

    if (request.buttons == box_buttons::ok) {
        box->addButton(QMessageBox::Ok)->setText("确定");
        if (request.waits_for_answer) {
            box->exec();
        } else {
            // Modal all the same, so that the window cannot stack one box on another.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box.release()->open();
        }
        return box_answer::ok;
    }
    box->addButton(QMessageBox::Yes)->setText("是(&Y)");
    box->addButton(QMessageBox::No)->setText("否(&N)");
    box->setDefaultButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes ? box_answer::yes : box_answer::no;
}

bool show_box_window_while(const box_request& request, std::chrono::milliseconds pause,
                           const std::function<bool()>& attempt)
{
    QMessageBox box(qt_icon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName("w_waiting_box");
    box.setTextFormat(Qt::PlainText);
    make_room_for_the_title(box, request.title);
    box.addButton(QMessageBox::Cancel)->setText("退出程序");
    if (request.beep)
        QApplication::beep();

    bool succeeded = false;
    QTimer attempts;
    attempts.setInterval(pause);
    attempts.callOnTimeout([&] {
        attempts.stop();
        if (attempt()) {
            succeeded = true;
            box.done(QMessageBox::Ok);
        } else if (box.isVisible()) {
            attempts.start();
        }
    });
    attempts.start();
    box.exec();
    return succeeded;
}

} // namespace smsbot
