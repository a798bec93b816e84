#pragma once

#include <QColor>
#include <QRegion>

class QPainter;

namespace smsbot {

enum class xp_look { pressed, hot, default_button, normal };

// The layers of an XP button that depend on nothing but its size and its look, in the order of drawing.
class xp_frame {
public:
    xp_frame(QSize size, xp_look look) : width_(size.width()), height_(size.height()), look_(look) {}

    void draw_face(QPainter& painter) const;
    void draw_edges(QPainter& painter) const;
    // The two bottom corner points take the colour of what surrounds the button.
    void draw_border(QPainter& painter, QColor surroundings) const;

    // The rectangle without its four corner points.
    static QRegion outline(QSize size);

private:
    int width_;
    int height_;
    xp_look look_;
};

} // namespace smsbot
