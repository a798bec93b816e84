#include "platform/datawindow/view/grid_view.h"

#include "platform/datawindow/view/appearance.h"
#include "platform/ui/units.h"

#include <QAbstractItemDelegate>
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace smsbot {
namespace {

// Keeps the height of a million rows within an int.
constexpr int max_row_pixels = 1000;

class lane_painter : public QAbstractItemDelegate {
public:
    lane_painter(const datastore& store, const grid_model& lanes, QObject* parent)
        : QAbstractItemDelegate(parent), store_(store), lanes_(lanes)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row() + 1;
        painter->fillRect(option.rect,
                          appearance(store_, store_.Object()->whole(), row).color("detail.color"));
        for (const dw_object& field : lanes_.lane(index.column()).fields)
            appearance(store_, field, row).paint_in_cell(*painter, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const appearance field(store_, lanes_.lane(index.column()).field(), index.row() + 1);
        const int text_width = QFontMetrics(field.font()).horizontalAdvance(index.data().toString());
        return {text_width + 2 * cell_padding, field.rect().height()};
    }

private:
    const datastore& store_;
    const grid_model& lanes_;
};

} // namespace

grid_view::grid_view(datastore& store, QWidget* parent)
    : QTableView(parent), store_(store), lanes_(new grid_model(store, this)),
      header_(new grid_header(store, *lanes_, this))
{
    setHorizontalHeader(header_);
    setModel(lanes_);
    setItemDelegate(new lane_painter(store, *lanes_, this));
    setFrameShape(NoFrame);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);

    connect(header_, &grid_header::object_clicked, this,
            [this](const QString& object) { emit object_clicked(0, object); });
    connect(header_, &QHeaderView::sectionResized, this,
            [this](int lane, int, int pixels) { keep_width(lane, pixels); });
}

void grid_view::show_objects()
{
    lanes_->follow_objects();
    header_->show_objects();

    const appearance whole(store_, store_.Object()->whole());
    const int row_height = std::clamp(units::y_to_pixels(whole.number("detail.height")), 1, max_row_pixels);
    if (row_height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(row_height);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, whole.color("color"));
    viewport()->setPalette(colors);

    fit_lanes();
    updateGeometries();
    show_editor();
    viewport()->update();
}

void grid_view::show_rows()
{
    lanes_->follow_rows();
    const auto digits = static_cast<int>(QString::number(store_.RowCount()).size());
    if (std::exchange(row_number_digits_, digits) != digits)
        fit_lanes();
    viewport()->update();
}

void grid_view::show_items()
{
    if (editor_)
        editor_->refresh();
    viewport()->update();
}

void grid_view::show_current_cell()
{
    show_editor();
    if (store_.GetRow() > 0) {
        // Only a cell that is typed into is worth scrolling sideways for.
        const int across = horizontalScrollBar()->value();
        scrollTo(editor_ ? current_cell() : lanes_->index(store_.GetRow() - 1, 0));
        if (!editor_)
            horizontalScrollBar()->setValue(across);
    }
    viewport()->update();
}

QModelIndex grid_view::current_cell() const
{
    return lanes_->index(store_.GetRow() - 1, lanes_->lane_of(store_.GetColumn()));
}

int grid_view::rows_per_page() const
{
    return std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
}

// A compute grows to hold its value in the last row, so that six-figure row numbers stay readable.
int grid_view::lane_width(const grid_lane& lane) const
{
    const appearance field(store_, lane.field());
    if (lane.field().kind() != dw_kind::compute)
        return field.rect().width();
    const QString last = store_.shown_text(lane.field(), store_.RowCount());
    return std::max(field.rect().width(),
                    QFontMetrics(field.font()).horizontalAdvance(last) + 2 * cell_padding);
}

void grid_view::fit_lanes()
{
    const QScopedValueRollback guard(fitting_, true);
    std::vector<int> widths;
    int spare = viewport()->width();
    for (int lane = 0; lane < lanes_->columnCount(); ++lane)
        spare -= widths.emplace_back(std::max(lane_width(lanes_->lane(lane)), header_->minimumSectionSize()));

    for (int lane = 0; lane < lanes_->columnCount(); ++lane) {
        const int index = lanes_->lane(lane).field().column_index();
        if (spare > 0 && index >= 0 && store_.definition().columns[index].stretch)
            widths[lane] += std::exchange(spare, 0);
        header_->resizeSection(lane, widths[lane]);
    }
}

void grid_view::keep_width(int lane, int pixels)
{
    if (!fitting_)
        store_.Modify(
            QString("%1.width=%2").arg(lanes_->lane(lane).field().name()).arg(units::x_from_pixels(pixels)));
}

void grid_view::show_editor()
{
    const QModelIndex cell = current_cell();
    const dw_object* field = cell.isValid() ? &lanes_->lane(cell.column()).field() : nullptr;
    if (field && field->text("edit.style") == u"checkbox")
        field = nullptr;

    const bool had_focus = hasFocus() || (editor_ && editor_->widget().hasFocus());
    if (editor_ && (!field || field->name() != editor_->field_name())) {
        // Later, for this may be one of its own events.
        QWidget& former = std::exchange(editor_, nullptr)->widget();
        former.deleteLater();
        if (had_focus)
            setFocus();
        former.hide();
    }
    if (!field)
        return;

    if (!editor_) {
        editor_ = cell_editor::create(store_, *field, viewport());
        editor_->widget().setFocusPolicy(Qt::ClickFocus);
    }
    editor_->refresh();
    place_editor();
    editor_->widget().show();
    if (had_focus)
        editor_->widget().setFocus();
}

void grid_view::place_editor()
{
    if (editor_)
        editor_->widget().setGeometry(visualRect(current_cell()).adjusted(-1, -1, 1, 1));
}

void grid_view::resizeEvent(QResizeEvent* event)
{
    fit_lanes();
    QTableView::resizeEvent(event);
}

void grid_view::updateGeometries()
{
    QTableView::updateGeometries();
    place_editor();
}

bool grid_view::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);

    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QModelIndex cell = indexAt(help.pos());
    const QRect area = visualRect(cell);
    // The width that a cell asks for is its text's with the padding on both sides.
    const bool is_cut = cell.isValid() && sizeHintForIndex(cell).width() - 2 * cell_padding > area.width();
    if (!is_cut) {
        QToolTip::hideText();
        return true;
    }
    // Always as escaped rich text, so that a name is never taken for markup. A text as wide as the grid
    // wraps, and so stays on the screen however long it is; a shorter one stays on one line.
    const QString text = cell.data().toString();
    const char* wrapping = fontMetrics().horizontalAdvance(text) < width() ? "pre" : "pre-wrap";
    QToolTip::showText(help.globalPos(),
                       QString("<p style='white-space:%1'>%2</p>").arg(wrapping, text.toHtmlEscaped()),
                       viewport(), area);
    return true;
}

} // namespace smsbot
