#pragma once

#include "platform/datawindow/datastore.h"

#include <QFrame>

namespace smsbot {

class dw_view;

// A datastore on the screen, as a grid or as a free form. The editors of a free form are named after their
// columns; a grid is a QTableView.
class datawindow_control : public QFrame, public datastore {
    Q_OBJECT

public:
    explicit datawindow_control(const QString& data_object_name = {}, QWidget* parent = nullptr);
    ~datawindow_control() override;

    // Makes the row the current one and brings it into view.
    bool ScrollToRow(int row);

signals:
    // Another row, or none (0), has become the current one: also by Retrieve, InsertRow and DeleteRow.
    void rowfocuschanged(int row);
    // In a grid, after the row has become the current one. The row is 0 in the header and below the last row;
    // the object is "datawindow" where there is none.
    void clicked(int row, const QString& object);
    void doubleclicked(int row, const QString& object);

protected:
    // A key that no editor has used. It goes on to the window afterwards.
    virtual void key_down(int key, Qt::KeyboardModifiers modifiers);

    void changed(change what) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void create_view();
    void take_into_tab_order(QWidget& view);

    dw_view* view_ = nullptr;
    QWidget* foreground_;
};

} // namespace smsbot
