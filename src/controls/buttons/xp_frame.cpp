#include "controls/buttons/xp_frame.h"

#include <QPainter>

#include <array>

namespace smsbot {
namespace {

struct edge_colours {
    QColor outer, inner;
};

struct look_colours {
    edge_colours left, right, top, bottom;
    QColor gradient_start;
    // Added to red, green and blue before each band.
    int gradient_step;
};

// In the order of xp_look.
constexpr look_colours looks[]{
    {.left = {{218, 215, 206}, {224, 221, 212}},
     .right = {{228, 227, 220}, {225, 224, 217}},
     .top = {{220, 216, 207}, {223, 219, 210}},
     .bottom = {{242, 241, 238}, {239, 238, 235}},
     .gradient_start = {221, 220, 213},
     .gradient_step = +1},
    {.left = {{255, 239, 240}, {252, 216, 123}},
     .right = {{253, 213, 129}, {251, 207, 114}},
     .top = {{255, 245, 233}, {253, 226, 147}},
     .bottom = {{229, 151, 0}, {248, 179, 48}},
     .gradient_start = {254, 254, 250},
     .gradient_step = -1},
    {.left = {{160, 190, 236}, {155, 185, 231}},
     .right = {{161, 197, 239}, {163, 200, 242}},
     .top = {{188, 212, 246}, {185, 209, 243}},
     .bottom = {{137, 173, 228}, {105, 130, 238}},
     .gradient_start = {255, 255, 252},
     .gradient_step = -1},
    {.left = {{246, 246, 242}, {243, 243, 240}},
     .right = {{231, 228, 221}, {238, 237, 230}},
     .top = {{253, 253, 253}, {252, 252, 252}},
     .bottom = {{221, 220, 210}, {230, 227, 218}},
     .gradient_start = {254, 254, 250},
     .gradient_step = -1},
};

constexpr QColor border_colour(0, 60, 116);
constexpr QColor corner_ends(101, 134, 159);
constexpr QColor corner_middle(85, 125, 162);
constexpr QColor corner_inside(191, 206, 220);

constexpr int edge_width = 2;
// The one-pixel bands at each end of the gradient. What lies between them is a single band.
constexpr int thin_bands = 8;

const look_colours& colours_of(xp_look look)
{
    return looks[static_cast<int>(look)];
}

} // namespace

void xp_frame::draw_face(QPainter& painter) const
{
    const look_colours& look = colours_of(look_);
    QColor colour = look.gradient_start;
    const auto band = [&](int top, int rows) {
        const int step = look.gradient_step;
        colour.setRgb(colour.red() + step, colour.green() + step, colour.blue() + step);
        painter.fillRect(0, top, width_, rows, colour);
    };
    const auto thin_bands_between = [&](int top, int end) {
        for (int row = top; row < end; ++row)
            band(row, 1);
    };

    const int end = height_ - edge_width;
    const int middle_rows = end - 2 * thin_bands;
    thin_bands_between(0, thin_bands);
    if (middle_rows < 0) {
        thin_bands_between(thin_bands - 1, end);
    } else {
        band(thin_bands, middle_rows);
        thin_bands_between(end - thin_bands, end);
    }
}

void xp_frame::draw_edges(QPainter& painter) const
{
    const auto edge = [&](const edge_colours& colours, const QRect& outer, QPoint inwards) {
        painter.fillRect(outer, colours.outer);
        painter.fillRect(outer.translated(inwards), colours.inner);
    };
    const look_colours& look = colours_of(look_);
    edge(look.left, {0, 0, edge_width, height_}, {1, 0});
    edge(look.right, {width_ - edge_width, 0, edge_width, height_}, {-1, 0});
    edge(look.top, {0, 0, width_, edge_width}, {0, 1});
    edge(look.bottom, {0, height_ - edge_width, width_, edge_width}, {0, -1});
}

void xp_frame::draw_border(QPainter& painter, QColor surroundings) const
{
    for (const QRect& side : outline({width_, height_}) - QRect(1, 1, width_ - 2, height_ - 2))
        painter.fillRect(side, border_colour);

    // Corner by corner: on a button of a few pixels the corners overlap, and the later one wins.
    const int right = width_ - 1;
    const int bottom = height_ - 1;
    struct corner {
        QPoint at, inwards;
    };
    const std::array corners{corner{{0, 0}, {1, 1}}, corner{{0, bottom}, {1, -1}},
                             corner{{right, 0}, {-1, 1}}, corner{{right, bottom}, {-1, -1}}};
    for (const corner& each : corners) {
        const auto dot = [&](int along, int down, QColor colour) {
            painter.fillRect(each.at.x() + along * each.inwards.x(), each.at.y() + down * each.inwards.y(), 1,
                             1, colour);
        };
        dot(1, 0, corner_ends);
        dot(0, 1, corner_ends);
        dot(1, 1, corner_middle);
        if (look_ == xp_look::normal) {
            dot(1, 2, corner_inside);
            dot(2, 1, corner_inside);
        }
    }
    for (const int x : {right, 0})
        painter.fillRect(x, bottom, 1, 1, surroundings);
}

QRegion xp_frame::outline(QSize size)
{
    return QRegion(1, 0, size.width() - 2, size.height()) + QRegion(0, 1, size.width(), size.height() - 2);
}

} // namespace smsbot
