#include "controls/buttons/n_cst_buttonsrv_newstyle.h"

#include <QPainter>

namespace smsbot {
namespace {

constexpr bool handled = true;
constexpr bool passed_on = false;

bool presses_buttons(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

n_cst_buttonsrv_newstyle::~n_cst_buttonsrv_newstyle()
{
    of_destroyimages();
    if (iuo_button)
        of_setownerdraw(false);
}

bool n_cst_buttonsrv_newstyle::of_register(u_newstyle_button* button)
{
    if (!button)
        return false;
    iuo_button = button;
    of_getproperties();
    of_settooltip();
    of_loadimages();
    of_setownerdraw(true);
    if (button->isDefault() && button->isEnabled())
        button->setFocus();
    return true;
}

void n_cst_buttonsrv_newstyle::of_getproperties()
{
    ib_focusrect = iuo_button->ib_focusrect;
    ii_tooltipstyle = iuo_button->ii_tooltipstyle;
    is_image = iuo_button->is_image;
    is_hotimage = iuo_button->is_hotimage;
    iui_imagesize = iuo_button->iui_imagesize;
    ii_imageposition = iuo_button->ii_imageposition;
}

void n_cst_buttonsrv_newstyle::of_setownerdraw(bool owner_drawn)
{
    iuo_button->setMouseTracking(owner_drawn);
    iuo_button->setMask(owner_drawn ? shape() : QRegion());
    iuo_button->updateGeometry();
    iuo_button->update();
}

void n_cst_buttonsrv_newstyle::of_settooltip()
{
    if (ii_tooltipstyle != tooltip_style::standard && ii_tooltipstyle != tooltip_style::balloon)
        return;
    inv_tooltips.ii_balloon = ii_tooltipstyle == tooltip_style::balloon;
    tool_id_ = inv_tooltips.of_addtool(iuo_button, iuo_button->Tag);
}

QWidget* n_cst_buttonsrv_newstyle::of_getparentwindow(const QWidget& control)
{
    return control.parentWidget() ? control.parentWidget()->window() : nullptr;
}

bool n_cst_buttonsrv_newstyle::of_getfocus()
{
    iuo_button->update();
    return passed_on;
}

bool n_cst_buttonsrv_newstyle::of_losefocus()
{
    ib_pressed = false;
    // Their releases will go to another control.
    held_keys_.clear();
    iuo_button->update();
    return passed_on;
}

bool n_cst_buttonsrv_newstyle::of_enable()
{
    iuo_button->update();
    return passed_on;
}

bool n_cst_buttonsrv_newstyle::of_keydown(int key)
{
    if (presses_buttons(key))
        held_keys_.insert(key);
    if (held_keys_.isEmpty())
        return passed_on;
    if (!std::exchange(ib_pressed, true))
        iuo_button->update();
    return handled;
}

bool n_cst_buttonsrv_newstyle::of_keyup(int key)
{
    held_keys_.remove(key);
    return of_lbuttonup();
}

bool n_cst_buttonsrv_newstyle::of_lbuttondblclk()
{
    // The second press of a double click is swallowed, so that the command runs once.
    return handled;
}

bool n_cst_buttonsrv_newstyle::of_lbuttondown()
{
    ib_pressed = true;
    iuo_button->setFocus(Qt::MouseFocusReason);
    iuo_button->update();
    return handled;
}

bool n_cst_buttonsrv_newstyle::of_lbuttonup()
{
    if (ib_pressed)
        iuo_button->post_clicked();
    end_press();
    return passed_on;
}

bool n_cst_buttonsrv_newstyle::of_mousemove(QPoint position)
{
    if (!istr_client.contains(position))
        end_press();
    else if (!std::exchange(ib_hot, true))
        iuo_button->update();
    inv_tooltips.of_relaymousemove(iuo_button, position);
    return passed_on;
}

void n_cst_buttonsrv_newstyle::end_press()
{
    if (ib_pressed || ib_hot)
        iuo_button->update();
    ib_pressed = false;
    ib_hot = false;
}

bool n_cst_buttonsrv_newstyle::of_paint()
{
    QPainter painter(iuo_button);
    of_draw(painter);
    return handled;
}

bool n_cst_buttonsrv_newstyle::of_size()
{
    istr_client = iuo_button->rect();
    // Never while painting: a new shape asks for another paint.
    iuo_button->setMask(shape());
    inv_tooltips.of_updatetoolrect(iuo_button, tool_id_, istr_client);
    return passed_on;
}

} // namespace smsbot
