#pragma once

#include "controls/buttons/tip_window.h"

#include <QTimer>

#include <map>
#include <memory>

namespace smsbot {

// How a tool learns where the mouse is.
enum class tool_flags { relayed, watches_mouse };

// One tip window and the tools, areas of controls, that show their text in it while the mouse rests on them.
// The first of_addtool makes the window; before that, every other operation does nothing.
class nvo_tooltips : public QObject {
    Q_OBJECT

public:
    static constexpr int no_tool = -1;

    nvo_tooltips();

    // Counts only until the window is made.
    bool ii_balloon = false;

    // The id of the new tool, which covers the whole control; no_tool without a control.
    int of_addtool(QWidget* control, const QString& tip, tool_flags flags = tool_flags::relayed);
    void of_removetool(const QWidget* control, int id);
    void of_settiptext(const QWidget* control, int id, const QString& tip);
    // The area and the position are in the control's pixels.
    void of_updatetoolrect(const QWidget* control, int id, const QRect& area);
    void of_relaymousemove(const QWidget* control, QPoint position);
    void of_relaylbuttondown(const QWidget* control);

    // Shows a tool's tip at once, at the track position and whatever the mouse does, or hides it again.
    void of_trackactivate(const QWidget* control, int id, bool activate);
    // In screen pixels.
    void of_trackposition(int x, int y);

    void of_setfont(const QFont& font);
    // In layout units.
    void of_setmaxtipwidth(int width);
    void of_settitle(tip_icon icon, const QString& title);
    void of_settipbkcolor(QColor colour);
    bool of_isvisible() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct tool {
        const QWidget* control;
        QRect area;
        QString tip;
        tool_flags flags;
    };

    tool* find_tool(const QWidget* control, int id);
    bool watches_mouse_of(const QWidget* control) const;
    void forget_tool(int id);
    void show_current();
    void hide_tip();
    void drop_current();

    std::unique_ptr<tip_window> il_tooltip_hwnd;
    int il_next_toolid = 0;
    std::map<int, tool> tools_;
    // The tool that the mouse is on, or the tracking one.
    int current_ = no_tool;
    bool tracking_ = false;
    QPoint hover_anchor_;
    QPoint track_position_;
    QTimer wake_up_;
};

} // namespace smsbot
