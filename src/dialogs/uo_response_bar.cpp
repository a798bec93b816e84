#include "dialogs/uo_response_bar.h"

#include <QApplication>
#include <QPainter>

namespace smsbot {
namespace {

constexpr int bar_width = 44;
constexpr int picture_size = 32;
constexpr int picture_margin = (bar_width - picture_size) / 2;
constexpr QColor top_colour(0xEA, 0xF2, 0xFC);
constexpr QColor bottom_colour(0xB9, 0xD1, 0xEE);
constexpr QColor line_colour(0x7F, 0x9D, 0xB9);

} // namespace

uo_response_bar::uo_response_bar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(bar_width);
}

void uo_response_bar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, top_colour);
    shade.setColorAt(1, bottom_colour);
    painter.fillRect(rect(), shade);
    painter.fillRect(width() - 2, 0, 1, height(), line_colour);
    painter.fillRect(width() - 1, 0, 1, height(), Qt::white);
    QApplication::windowIcon().paint(&painter, picture_margin - 1, picture_margin, picture_size,
                                     picture_size);
}

} // namespace smsbot
