#pragma once

#include "platform/datawindow/definition.h"
#include "platform/datawindow/dw_object.h"

namespace smsbot {

class scanner;

// The objects of a loaded definition: what Describe reads, Modify changes and the control draws.
class dw_layout {
public:
    explicit dw_layout(const dw_definition& definition);

    // The object "DataWindow".
    const dw_object& whole() const { return whole_; }
    // In the order of their creation, which is also the order of drawing.
    const std::vector<dw_object>& objects() const { return objects_; }
    // In any letter case. The pointer lasts until the next modify().
    const dw_object* find(const QString& name) const;
    const QStringList& column_names() const { return column_names_; }

    QString describe(const QString& property) const;
    // Carries out all of the text, or nothing and answers why.
    QString modify(const QString& text);
    void set_sort_description(const QString& text) { whole_.set("table.sort", text); }

private:
    void add_column(const dw_column& column, int x);
    void add_title(const QString& field, const QString& title);

    void run_create(scanner& in);
    void run_destroy(scanner& in);
    void run_assignment(scanner& in);
    void assign(dw_object& object, const QString& name, scanner& in) const;
    dw_object& existing(const QString& name);

    dw_object whole_{dw_kind::datawindow};
    std::vector<dw_object> objects_;
    QStringList column_names_;
};

} // namespace smsbot
