#pragma once

#include "platform/datawindow/view/grid_model.h"

#include <QHeaderView>

namespace smsbot {

inline constexpr QColor grid_line_color(192, 192, 192);

// The header band of a grid.
class grid_header : public QHeaderView {
    Q_OBJECT

public:
    grid_header(const datastore& store, const grid_model& lanes, QWidget* parent);

    void show_objects();
    // The name of the header object at that place, or "datawindow".
    QString object_at(QPoint place) const;

    QSize sizeHint() const override;

signals:
    void object_clicked(const QString& object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool is_on_handle() const { return testAttribute(Qt::WA_SetCursor); }
    void show_pointer();

    const datastore& store_;
    const grid_model& lanes_;
    QCursor pointer_;
};

} // namespace smsbot
