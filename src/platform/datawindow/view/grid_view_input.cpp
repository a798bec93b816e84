#include "platform/datawindow/view/grid_view.h"

#include "platform/datawindow/view/appearance.h"
#include "platform/ui/units.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace smsbot {
namespace {

// In pixels.
constexpr int row_edge_grip = 2;
constexpr int min_dragged_row_height = 16;

} // namespace

std::optional<QString> grid_view::press(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return std::nullopt;
    const QModelIndex cell = indexAt(event.pos());
    if (!cell.isValid())
        return store_.Object()->whole().name();

    // A copy: whoever hears of the new row may change the objects.
    const dw_object field = lanes_->lane(cell.column()).field();
    if (!store_.SetRow(cell.row() + 1))
        return std::nullopt;
    if (store_.SetColumn(field.name()))
        toggle_check_box();
    return field.name();
}

void grid_view::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && is_on_row_edge(event->pos())) {
        drag_ = {event->pos().y(), verticalHeader()->defaultSectionSize()};
        return;
    }
    // Before the press scrolls a half-hidden row into view.
    const int row = indexAt(event->pos()).row() + 1;
    if (const auto object = press(*event))
        emit object_clicked(row, *object);
}

void grid_view::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->pos()).row() + 1;
    if (const auto object = press(*event))
        emit object_double_clicked(row, *object);
}

void grid_view::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_) {
        const int height =
            std::max(drag_->start_height + event->pos().y() - drag_->start_y, min_dragged_row_height);
        store_.Modify(QString("DataWindow.Detail.Height=%1").arg(units::y_from_pixels(height)));
    } else if (is_on_row_edge(event->pos())) {
        viewport()->setCursor(Qt::SplitVCursor);
    } else {
        const QModelIndex cell = indexAt(event->pos());
        viewport()->setCursor(
            pointer_named(cell.isValid() ? lanes_->lane(cell.column()).field().text("pointer") : ""));
    }
}

void grid_view::mouseReleaseEvent(QMouseEvent*)
{
    drag_.reset();
}

// In the first lane only, or a click that is meant for a cell would often catch the edge.
bool grid_view::is_on_row_edge(QPoint place) const
{
    const QModelIndex cell = indexAt(place);
    const bool on_edge = cell.column() == 0 && place.y() > visualRect(cell).bottom() - row_edge_grip + 1;
    return on_edge && store_.Object()->whole().number("row.resize") != 0;
}

bool grid_view::toggle_check_box()
{
    const QModelIndex cell = current_cell();
    if (!cell.isValid() || editor_)
        return false;
    store_.SetText(store_.edit_text(store_.GetColumn() - 1) == u"1" ? "0" : "1");
    return store_.AcceptText();
}

std::optional<int> grid_view::row_after(const QKeyEvent& event) const
{
    const int row = store_.GetRow();
    switch (event.key()) {
    case Qt::Key_Up:
        return row - 1;
    case Qt::Key_Down:
        return row + 1;
    case Qt::Key_PageUp:
        return row - rows_per_page();
    case Qt::Key_PageDown:
        return row + rows_per_page();
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return store_.RowCount();
    default:
        return std::nullopt;
    }
}

void grid_view::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (const auto row = row_after(*event)) {
        store_.SetRow(std::min(std::max(*row, 1), store_.RowCount()));
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        horizontalScrollBar()->triggerAction(key == Qt::Key_Left ? QScrollBar::SliderSingleStepSub
                                                                 : QScrollBar::SliderSingleStepAdd);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The window's default button gets the key only once the text is good.
        event->setAccepted(!store_.AcceptText());
    } else if (key != Qt::Key_Space || !toggle_check_box()) {
        event->ignore();
    }
}

void grid_view::focusInEvent(QFocusEvent*)
{
    if (editor_)
        editor_->widget().setFocus();
}

// Through the columns of the current row and then out of the grid, which may have very many rows.
bool grid_view::focusNextPrevChild(bool next)
{
    std::vector<int> order = store_.editable_columns();
    if (!next)
        std::ranges::reverse(order);
    const auto current = std::ranges::find(order, store_.GetColumn());
    if (store_.GetRow() > 0 && order.end() - current > 1) {
        store_.SetColumn(*(current + 1));
        return true;
    }
    if (!store_.AcceptText())
        return true;

    // From the grid's own place in the window's tab order; the editor came later and stands at its end. The
    // item view's own rule would step on from cell to cell, hence QWidget's.
    const QScopedValueRollback without_editor(editor_, static_cast<cell_editor*>(nullptr));
    setFocus();
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace smsbot
