#pragma once

#include "platform/datawindow/datastore.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>

class QPainter;

namespace smsbot {

// The attributes of an object in one row, in Qt's terms. The row is 0 outside the detail band.
class appearance {
public:
    appearance(const datastore& store, const dw_object& object, int row = 0);

    int number(const QString& attribute) const;
    bool is_visible() const { return number("visible") != 0; }
    QColor color(const QString& attribute) const;
    // Transparent unless Background.Mode is 0.
    QColor background() const;
    QFont font() const;
    Qt::Alignment alignment() const;
    // In pixels within its band.
    QRect rect() const;

    // Draws a text, column or compute as one line in the middle of the cell.
    void paint_in_cell(QPainter& painter, const QRect& cell) const;
    // Draws any object at its own place.
    void paint(QPainter& painter) const;

private:
    void paint_text(QPainter& painter, const QRect& area) const;
    void paint_check_box(QPainter& painter, const QRect& cell) const;
    void paint_round_rectangle(QPainter& painter) const;

    const datastore& store_;
    const dw_object& object_;
    int row_;
};

// Pixels between a cell's side and its text.
inline constexpr int cell_padding = 4;

// The pointer in that file. The two that the grids name are built in; otherwise it is the ordinary arrow.
QCursor pointer_named(const QString& file);

} // namespace smsbot
