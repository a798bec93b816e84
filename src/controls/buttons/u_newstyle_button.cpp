#include "controls/buttons/u_newstyle_button.h"

#include "controls/buttons/n_cst_buttonsrv_newstyle_xp.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace smsbot {

u_newstyle_button::u_newstyle_button(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
}

u_newstyle_button::~u_newstyle_button()
{
    of_unsetstyle();
}

void u_newstyle_button::of_setstyle(button_style style)
{
    of_unsetstyle();
    if (style != button_style::xp)
        return;
    inv_buttonsrv = std::make_unique<n_cst_buttonsrv_newstyle_xp>();
    inv_buttonsrv->of_register(this);
}

void u_newstyle_button::of_unsetstyle()
{
    inv_buttonsrv.reset();
}

void u_newstyle_button::post_clicked()
{
    // Clicks that piled up while the program was busy count once. A second one would run inside the dialog
    // that the first has opened, or on the window that the first has closed.
    click_posted_ = true;
    const auto deliver = [this] {
        if (std::exchange(click_posted_, false))
            emit clicked();
    };
    QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}

QSize u_newstyle_button::sizeHint() const
{
    return inv_buttonsrv ? inv_buttonsrv->size_hint() : QPushButton::sizeHint();
}

void u_newstyle_button::paintEvent(QPaintEvent* event)
{
    if (!ue_paint())
        QPushButton::paintEvent(event);
}

void u_newstyle_button::resizeEvent(QResizeEvent* event)
{
    if (!ue_size())
        QPushButton::resizeEvent(event);
}

void u_newstyle_button::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        click_posted_ = false;
        ue_enable();
    }
    QPushButton::changeEvent(event);
}

void u_newstyle_button::focusInEvent(QFocusEvent* event)
{
    if (!getfocus())
        QPushButton::focusInEvent(event);
}

void u_newstyle_button::focusOutEvent(QFocusEvent* event)
{
    if (!losefocus())
        QPushButton::focusOutEvent(event);
}

void u_newstyle_button::keyPressEvent(QKeyEvent* event)
{
    if (!ue_keydown(event->key()))
        QPushButton::keyPressEvent(event);
}

void u_newstyle_button::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends a release before each of its repeats.
    if (event->isAutoRepeat() || !ue_keyup(event->key()))
        QPushButton::keyReleaseEvent(event);
}

void u_newstyle_button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ue_lbuttondown())
        QPushButton::mousePressEvent(event);
}

void u_newstyle_button::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ue_lbuttondblclk())
        QPushButton::mouseDoubleClickEvent(event);
}

void u_newstyle_button::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ue_lbuttonup())
        QPushButton::mouseReleaseEvent(event);
}

void u_newstyle_button::mouseMoveEvent(QMouseEvent* event)
{
    if (!ue_mousemove(event->pos()))
        QPushButton::mouseMoveEvent(event);
}

void u_newstyle_button::leaveEvent(QEvent* event)
{
    // Qt reports moves beyond the edge only while a mouse button is down.
    constexpr QPoint outside(-1, -1);
    if (!ue_mousemove(outside))
        QPushButton::leaveEvent(event);
}

bool u_newstyle_button::getfocus()
{
    return inv_buttonsrv && inv_buttonsrv->of_getfocus();
}

bool u_newstyle_button::losefocus()
{
    return inv_buttonsrv && inv_buttonsrv->of_losefocus();
}

bool u_newstyle_button::ue_paint()
{
    return inv_buttonsrv && inv_buttonsrv->of_paint();
}

bool u_newstyle_button::ue_lbuttondown()
{
    return inv_buttonsrv && inv_buttonsrv->of_lbuttondown();
}

bool u_newstyle_button::ue_lbuttonup()
{
    return inv_buttonsrv && inv_buttonsrv->of_lbuttonup();
}

bool u_newstyle_button::ue_mousemove(QPoint position)
{
    return inv_buttonsrv && inv_buttonsrv->of_mousemove(position);
}

bool u_newstyle_button::ue_keydown(int key)
{
    return inv_buttonsrv && inv_buttonsrv->of_keydown(key);
}

bool u_newstyle_button::ue_keyup(int key)
{
    return inv_buttonsrv && inv_buttonsrv->of_keyup(key);
}

bool u_newstyle_button::ue_size()
{
    return inv_buttonsrv && inv_buttonsrv->of_size();
}

bool u_newstyle_button::ue_enable()
{
    return inv_buttonsrv && inv_buttonsrv->of_enable();
}

bool u_newstyle_button::ue_lbuttondblclk()
{
    return inv_buttonsrv && inv_buttonsrv->of_lbuttondblclk();
}

} // namespace smsbot
