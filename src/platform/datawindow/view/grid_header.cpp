#include "platform/datawindow/view/grid_header.h"

#include "platform/datawindow/view/appearance.h"
#include "platform/ui/units.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace smsbot {

grid_header::grid_header(const datastore& store, const grid_model& lanes, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), store_(store), lanes_(lanes)
{
    setMinimumSectionSize(2 * cell_padding);
}

void grid_header::show_objects()
{
    for (int lane = 0; lane < count(); ++lane)
        setSectionResizeMode(lane, lanes_.lane(lane).field().number("resizeable") != 0 ? Interactive : Fixed);
    pointer_ = pointer_named(store_.Object()->whole().text("header.pointer"));
    show_pointer();
    viewport()->update();
}

QString grid_header::object_at(QPoint place) const
{
    const int lane = logicalIndexAt(place);
    if (lane < 0 || lanes_.lane(lane).headings.empty())
        return store_.Object()->whole().name();
    return lanes_.lane(lane).headings.front().name();
}

QSize grid_header::sizeHint() const
{
    return {length(), std::max(0, units::y_to_pixels(store_.Object()->whole().number("header.height")))};
}

void grid_header::paintEvent(QPaintEvent*)
{
    const appearance whole(store_, store_.Object()->whole());
    const QRect band = viewport()->rect();
    QPainter painter(viewport());
    painter.fillRect(band, whole.color("color"));
    painter.fillRect(band, whole.color("header.color"));
    painter.fillRect(0, band.bottom(), band.width(), 1, grid_line_color);

    for (int lane = 0; lane < count(); ++lane) {
        const QRect cell(sectionViewportPosition(lane), 0, sectionSize(lane) - 1, band.height() - 1);
        for (const dw_object& heading : lanes_.lane(lane).headings)
            appearance(store_, heading).paint_in_cell(painter, cell);
        painter.fillRect(cell.right() + 1, 0, 1, band.height(), grid_line_color);
    }
}

void grid_header::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !is_on_handle())
        emit object_clicked(object_at(event->pos()));
}

void grid_header::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    show_pointer();
}

// Between two sections QHeaderView sets a cursor of its own, which that of the viewport would hide.
void grid_header::show_pointer()
{
    viewport()->setCursor(is_on_handle() ? cursor() : pointer_);
}

} // namespace smsbot
