#include "platform/datawindow/view/grid_model.h"

#include <algorithm>

namespace smsbot {
namespace {

std::vector<grid_lane> lanes_of(const dw_layout& layout)
{
    std::map<int, grid_lane> by_x;
    for (const dw_object& object : layout.objects()) {
        if (object.is_in(u"detail") && object.describe("visible") != u"0" && object.number("width") > 0)
            by_x[object.number("x")].fields.push_back(object);
    }
    for (const dw_object& object : layout.objects()) {
        if (const auto below = by_x.find(object.number("x")); below != by_x.end() && object.is_in(u"header"))
            below->second.headings.push_back(object);
    }

    std::vector<grid_lane> lanes;
    lanes.reserve(by_x.size());
    for (auto& entry : by_x)
        lanes.push_back(std::move(entry.second));
    return lanes;
}

} // namespace

grid_model::grid_model(const datastore& store, QObject* parent) : QAbstractTableModel(parent), store_(store)
{
}

int grid_model::lane_of(int position) const
{
    const auto found = std::ranges::find_if(
        lanes_, [&](const grid_lane& lane) { return lane.field().column_index() + 1 == position; });
    return position == 0 || found == lanes_.end() ? -1 : static_cast<int>(found - lanes_.begin());
}

void grid_model::follow_objects()
{
    std::vector<grid_lane> lanes = lanes_of(*store_.Object());
    const bool other_count = lanes.size() != lanes_.size();
    if (other_count)
        beginResetModel();
    lanes_ = std::move(lanes);
    if (other_count)
        endResetModel();
}

// Each removal costs the view a pass over all rows, so it hears of a run of deletions once, before it paints.
void grid_model::follow_rows()
{
    if (store_.RowCount() == 0 || store_.RowCount() >= row_count_)
        take_row_count();
    else if (!std::exchange(is_behind_, true))
        QMetaObject::invokeMethod(this, &grid_model::take_row_count, Qt::QueuedConnection);
}

// Rows come and go at the end, wherever they did in the datastore: the view keeps nothing by row.
void grid_model::take_row_count()
{
    is_behind_ = false;
    const int count = store_.RowCount();
    if (count > row_count_) {
        beginInsertRows({}, row_count_, count - 1);
        row_count_ = count;
        endInsertRows();
    } else if (count < row_count_) {
        beginRemoveRows({}, count, row_count_ - 1);
        row_count_ = count;
        endRemoveRows();
    }
}

int grid_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : row_count_;
}

int grid_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lanes_.size());
}

QVariant grid_model::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return store_.shown_text(lane(index.column()).field(), index.row() + 1);
}

QVariant grid_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount() ||
        lane(section).headings.empty())
        return {};
    return store_.shown_text(lane(section).headings.front(), 0);
}

} // namespace smsbot
