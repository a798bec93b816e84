#pragma once

#include "platform/datawindow/datastore.h"

#include <QAbstractTableModel>

namespace smsbot {

// One column of a grid on the screen: the detail objects that share an x, and the header objects above them.
// The first field gives it its width.
struct grid_lane {
    std::vector<dw_object> fields;
    std::vector<dw_object> headings;

    const dw_object& field() const { return fields.front(); }
};

// A datastore's rows by its lanes, from left to right.
class grid_model : public QAbstractTableModel {
    Q_OBJECT

public:
    grid_model(const datastore& store, QObject* parent);

    const grid_lane& lane(int column) const { return lanes_[column]; }
    // The lane of the column at that position in the definition; -1 when it has none.
    int lane_of(int position) const;

    void follow_objects();
    void follow_rows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void take_row_count();

    const datastore& store_;
    std::vector<grid_lane> lanes_;
    int row_count_ = 0;
    bool is_behind_ = false;
};

} // namespace smsbot
