#pragma once

#include "platform/datawindow/datastore.h"

class QWidget;

namespace smsbot {

// A widget that shows one field of the current row and hands what the operator does to the datastore.
class cell_editor {
public:
    // The editor that suits the field, under the field's name. The parent owns it.
    static cell_editor* create(datastore& store, const dw_object& field, QWidget* parent);

    virtual ~cell_editor() = default;

    virtual QWidget& widget() = 0;
    const QString& field_name() const { return name_; }
    // Takes text, font, colours and limit from the datastore.
    void refresh();

protected:
    // What an editor is to show.
    struct content {
        // The stored value, or the text being typed.
        QString text;
        // The same where it can be edited; otherwise with its display format or code table.
        QString readable;
        bool editable = false;
        int limit = 0;
        Qt::Alignment alignment;
        std::vector<dw_code> codes;
        const datastore* child = nullptr;
    };

    // False when the datastore did not take the text.
    bool type(QString text);
    // For a choice, which needs no further step to count.
    void choose(const QString& value);

private:
    virtual void display(const content& wanted) = 0;

    datastore* store_ = nullptr;
    QString name_;
    bool refreshing_ = false;
};

} // namespace smsbot
