#pragma once

#include "platform/datawindow/view/datawindow_control.h"

namespace smsbot {

// The ancestor of the program's grids. A grid completes its set-up with of_show_row_number(true) and
// of_set_grid_style().
//
// A data object that is loaded later is not set up by itself. It takes of_init_objects() and
// of_set_column_formats(), and then those two again.
class uo_dw : public datawindow_control {
    Q_OBJECT

public:
    explicit uo_dw(const QString& data_object_name = {}, QWidget* parent = nullptr);

    // The objects that the styling passes work on, in lower case.
    QStringList is_objects;
    int ii_object_count = 0;
    // "A" or "D" after a sort by ue_sort_click.
    QString is_sort_dir;
    QString is_header_height = "60 ";
    QString is_detail_height = "60 ";

    // ---- uo_dw.cpp

    // Binds to SQLCA and lists the objects.
    void of_init_objects();
    // Alignment and formats of number and date columns, by their type and tag. Date-times are left alone.
    void of_set_column_formats();
    void of_init_dddw();

    // Esc applies the text being edited.
    void ue_key(int key, Qt::KeyboardModifiers modifiers);
    void ue_sort_click(const QString& clicked_object, int row);
    // Keeps the last SELECT in the hidden text t_sql.
    void sqlpreview(dw_statement type, const QString& statement, dw_buffer buffer, int row) override;
    // For descendants to fill.
    virtual void buttonclicked(int /*row*/, const QString& /*button*/) {}
    virtual void ue_noop() {}

    // ---- uo_dw_looks.cpp

    void of_set_grid_style();
    void of_set_grid_style_a();
    void of_set_grid_style_b();
    void of_set_grid_style_c();

    // ---- uo_dw_decorations.cpp

    void of_show_row_number(bool show);
    // Every code gives the same colours.
    void of_set_row_color(const QString& code);
    void of_stripe_columns();
    // Answers what its last Modify answered.
    QString of_collapse_hidden_columns();
    // Lays up to six bytes of text over the grid: green for scheme "2", blue for "3", otherwise pink.
    void of_show_mask(bool show, const QString& text = {}, const QString& scheme = {});

    // ---- uo_dw_messages.cpp

    int dberror(int code, const QString& text, const QString& statement, dw_buffer buffer, int row) override;
    item_verdict itemerror(int row, const QString& column, const QString& text) override;
    void error(int number, const QString& text, dw_error_action& action) const override;
    static QString of_get_key_caption(const QString& table);

protected:
    void key_down(int key, Qt::KeyboardModifiers modifiers) override { ue_key(key, modifiers); }

private:
    struct look;

    // False without a data object, and for a graph or a composite.
    bool can_be_styled() const;
    bool is_detail_field(const QString& name) const;
    void apply(const look& wanted);
    void show_sort_mark(const QString& column, const QString& mark);
    QString message_for(int code, const QString& text, int row) const;
};

} // namespace smsbot
