#pragma once

#include "platform/datawindow/view/cell_editor.h"
#include "platform/datawindow/view/dw_view.h"
#include "platform/datawindow/view/grid_header.h"

#include <QTableView>

namespace smsbot {

// All rows as a table. The current cell is the datastore's, which can refuse to leave it: the mouse and the
// keys ask there, and the view follows.
class grid_view : public QTableView, public dw_view {
    Q_OBJECT

public:
    grid_view(datastore& store, QWidget* parent);

    QWidget& widget() override { return *this; }

    void show_objects() override;
    void show_rows() override;
    void show_items() override;
    void show_current_cell() override;

signals:
    void object_clicked(int row, const QString& object);
    void object_double_clicked(int row, const QString& object);

protected:
    // ---- grid_view.cpp
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    // A text that its column cuts short is shown whole in a tip while the mouse rests on it.
    bool viewportEvent(QEvent* event) override;

    // ---- grid_view_input.cpp
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QModelIndex current_cell() const;
    int rows_per_page() const;
    int lane_width(const grid_lane& lane) const;
    void fit_lanes();
    void keep_width(int lane, int pixels);
    void show_editor();
    void place_editor();

    // The object's name; nothing when the datastore stays in another cell.
    std::optional<QString> press(const QMouseEvent& event);
    std::optional<int> row_after(const QKeyEvent& event) const;
    bool is_on_row_edge(QPoint place) const;
    bool toggle_check_box();

    datastore& store_;
    grid_model* lanes_;
    grid_header* header_;
    // Lies over the current cell while that is typed into or chosen from a list.
    cell_editor* editor_ = nullptr;
    bool fitting_ = false;
    int row_number_digits_ = 0;

    struct row_drag {
        int start_y;
        int start_height;
    };
    std::optional<row_drag> drag_;
};

} // namespace smsbot
