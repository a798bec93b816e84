#pragma once

#include "platform/datawindow/view/cell_editor.h"
#include "platform/datawindow/view/dw_view.h"

#include <QWidget>

class QFormLayout;
class QLabel;

namespace smsbot {

// The current row as a form. The lines follow the definition and the size of the control, not the objects'
// positions, so the looks that are made for grids leave it readable.
class form_view : public QWidget, public dw_view {
    Q_OBJECT

public:
    form_view(datastore& store, QWidget* parent);

    QWidget& widget() override { return *this; }

    void show_objects() override;
    void show_rows() override { show_items(); }
    void show_items() override;
    void show_current_cell() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct line {
        QLabel* title;
        cell_editor* editor;
        // The column's, from 1; 0 for a compute.
        int position;
    };

    void show_title(const line& shown);
    QWidget* current_editor() const;

    datastore& store_;
    QFormLayout* form_;
    std::vector<line> lines_;
};

} // namespace smsbot
