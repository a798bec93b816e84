#include "controls/buttons/nvo_tooltips.h"

#include "platform/ui/units.h"

#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace smsbot {
namespace {

constexpr QPoint below_pointer(0, 20);

} // namespace

nvo_tooltips::nvo_tooltips()
{
    wake_up_.setSingleShot(true);
    wake_up_.callOnTimeout(this, &nvo_tooltips::show_current);
}

int nvo_tooltips::of_addtool(QWidget* control, const QString& tip, tool_flags flags)
{
    if (!il_tooltip_hwnd)
        il_tooltip_hwnd = std::make_unique<tip_window>(ii_balloon);
    const int id = il_next_toolid++;
    if (!control)
        return no_tool;

    tools_.emplace(id, tool{control, control->rect(), tip, flags});
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this, id] { forget_tool(id); });
    if (flags == tool_flags::watches_mouse)
        control->setMouseTracking(true);
    return id;
}

void nvo_tooltips::of_removetool(const QWidget* control, int id)
{
    if (find_tool(control, id))
        forget_tool(id);
}

void nvo_tooltips::of_settiptext(const QWidget* control, int id, const QString& tip)
{
    tool* changed = find_tool(control, id);
    if (!changed)
        return;
    changed->tip = tip;
    if (id == current_ && (tracking_ || of_isvisible()))
        show_current();
}

void nvo_tooltips::of_updatetoolrect(const QWidget* control, int id, const QRect& area)
{
    if (tool* changed = find_tool(control, id))
        changed->area = area;
}

void nvo_tooltips::of_relaymousemove(const QWidget* control, QPoint position)
{
    if (tracking_)
        return;
    const auto under_mouse = std::ranges::find_if(tools_, [&](const auto& entry) {
        return entry.second.control == control && entry.second.area.contains(position);
    });
    if (under_mouse == tools_.end()) {
        drop_current();
        return;
    }
    if (under_mouse->first != current_) {
        drop_current();
        current_ = under_mouse->first;
        wake_up_.start(control->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
    }
    if (wake_up_.isActive())
        hover_anchor_ = control->mapToGlobal(position) + below_pointer;
}

void nvo_tooltips::of_relaylbuttondown(const QWidget* control)
{
    // The tool stays the current one, so its tip comes back only after the mouse has been away.
    if (!tracking_ && find_tool(control, current_))
        hide_tip();
}

void nvo_tooltips::of_trackactivate(const QWidget* control, int id, bool activate)
{
    if (!find_tool(control, id) || (!activate && id != current_))
        return;
    drop_current();
    if (activate) {
        current_ = id;
        tracking_ = true;
        show_current();
    }
}

void nvo_tooltips::of_trackposition(int x, int y)
{
    if (il_tooltip_hwnd)
        track_position_ = {x, y};
    if (tracking_)
        show_current();
}

void nvo_tooltips::of_setfont(const QFont& font)
{
    if (il_tooltip_hwnd)
        il_tooltip_hwnd->setFont(font);
}

void nvo_tooltips::of_setmaxtipwidth(int width)
{
    if (il_tooltip_hwnd)
        il_tooltip_hwnd->set_max_text_width(units::x_to_pixels(width));
}

void nvo_tooltips::of_settitle(tip_icon icon, const QString& title)
{
    if (il_tooltip_hwnd)
        il_tooltip_hwnd->set_title(icon, title);
}

void nvo_tooltips::of_settipbkcolor(QColor colour)
{
    if (il_tooltip_hwnd)
        il_tooltip_hwnd->set_background(colour);
}

bool nvo_tooltips::of_isvisible() const
{
    return il_tooltip_hwnd && il_tooltip_hwnd->isVisible();
}

bool nvo_tooltips::eventFilter(QObject* watched, QEvent* event)
{
    const auto* control = qobject_cast<const QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Hide:
        if (!tracking_ && find_tool(control, current_))
            drop_current();
        break;
    case QEvent::MouseMove:
        if (watches_mouse_of(control))
            of_relaymousemove(control, static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::MouseButtonPress:
        if (watches_mouse_of(control))
            of_relaylbuttondown(control);
        break;
    default:
        break;
    }
    return false;
}

nvo_tooltips::tool* nvo_tooltips::find_tool(const QWidget* control, int id)
{
    const auto found = tools_.find(id);
    return found != tools_.end() && found->second.control == control ? &found->second : nullptr;
}

bool nvo_tooltips::watches_mouse_of(const QWidget* control) const
{
    return std::ranges::any_of(tools_, [&](const auto& entry) {
        return entry.second.control == control && entry.second.flags == tool_flags::watches_mouse;
    });
}

void nvo_tooltips::forget_tool(int id)
{
    tools_.erase(id);
    if (id == current_)
        drop_current();
}

void nvo_tooltips::show_current()
{
    il_tooltip_hwnd->show_text(tools_.at(current_).tip, tracking_ ? track_position_ : hover_anchor_);
}

void nvo_tooltips::hide_tip()
{
    wake_up_.stop();
    if (il_tooltip_hwnd)
        il_tooltip_hwnd->hide();
}

void nvo_tooltips::drop_current()
{
    hide_tip();
    current_ = no_tool;
    tracking_ = false;
}

} // namespace smsbot
