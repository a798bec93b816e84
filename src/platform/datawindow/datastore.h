#pragma once

#include "platform/database/transaction.h"
#include "platform/datawindow/dw_layout.h"
#include "platform/datawindow/dw_row.h"

#include <deque>
#include <map>

namespace smsbot {

// A column by its name, or by its position in the definition from 1.
class column_ref {
public:
    column_ref(int position) : position_(position) {}
    column_ref(QString name) : name_(std::move(name)) {}
    column_ref(const char* name) : name_(name) {}

    // From 0; -1 when there is no such column.
    int index_in(const QStringList& lower_case_names) const;
    QString to_text() const { return name_.isEmpty() ? QString::number(position_) : name_; }

private:
    int position_ = 0;
    QString name_;
};

enum class dw_statement { select = 1, insert, remove, update };
enum class dw_buffer { primary, deleted };
enum class dw_error_action { fail, ignore };

// The numbers that dberror gets besides the database's own.
namespace dw_failure {
inline constexpr int no_transaction = -1;
inline constexpr int not_connected = -2;
inline constexpr int row_changed = -3;
} // namespace dw_failure

// The rows of a data object, with their way to and from the database and the objects that present them. It
// needs no widget; the DataWindow control is a datastore that shows itself. Rows count from 1.
class datastore : public expression_scope {
public:
    explicit datastore(const QString& data_object_name = {});
    virtual ~datastore();
    Q_DISABLE_COPY_MOVE(datastore)

    // ---- datastore.cpp

    const QString& DataObject() const { return definition_.name; }
    // Drops the rows, all that Modify did and the transaction object. An empty name loads nothing.
    void SetDataObject(const QString& name);
    // Null while no data object is loaded.
    const dw_layout* Object() const { return layout_ ? &*layout_ : nullptr; }
    const dw_definition& definition() const { return definition_; }

    // "<object>.<attribute>". Answers "!" when there is no such thing and "?" when it has no value.
    QString Describe(const QString& property) const override;
    // Any number of "<object>.<attribute>=<value>", "create <kind>(<attribute>=<value> ...)" and
    // "destroy <object>". A quoted value may go on with a TAB and an expression; see also dw_quoted().
    // Answers an empty text, or changes nothing and answers what is wrong.
    QString Modify(const QString& text);
    // The rows behind a child list; null for any other column.
    datastore* GetChild(const column_ref& column) const;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Before that row, or at the end for 0. Answers the new row's number.
    int InsertRow(int before = 0);
    // The next Update deletes it from the database.
    bool DeleteRow(int row);
    // Forgets all rows without deleting any.
    void Reset();

    // An unknown row or column, or a value of the wrong type, raises the error event.
    // Any column can be read as its plain text.
    nullable_text GetItemString(int row, const column_ref& column) const;
    std::optional<decimal> GetItemNumber(int row, const column_ref& column) const;
    QDateTime GetItemDateTime(int row, const column_ref& column) const;
    bool SetItem(int row, const column_ref& column, const sql_value& value);
    bool SetItem(int row, const column_ref& column, QTime time);

    // "<column or compute> A|D", several with commas between. Retrieve keeps to it.
    bool SetSort(const QString& criteria);
    void Sort();

    dw_value column_value(int row, int index) const override;
    // What a text, a column or a compute shows in that row.
    QString shown_text(const dw_object& object, int row) const;
    // A column's code table, or that which the rows of its child make.
    std::vector<dw_code> codes_of(int index) const;

    // ---- datastore_editing.cpp

    // The current row; 0 while there are no rows.
    int GetRow() const override { return current_row_; }
    // The current column, one that the operator can edit; 0 when there is none.
    int GetColumn() const { return current_column_; }
    // These accept the text being edited first, and stay where they are when it is rejected.
    bool SetRow(int row);
    bool SetColumn(const column_ref& column);
    // The positions of the columns that the operator can edit, in tab order.
    std::vector<int> editable_columns() const;

    // What the operator has typed into the current cell. It becomes the item's value with AcceptText.
    void SetText(const QString& text);
    // False when the text is no value of the column and itemerror wants it corrected.
    bool AcceptText();
    void discard_text();
    // What an editor of that column shows in the current row.
    QString edit_text(int index) const;

    // ---- datastore_database.cpp

    void SetTransObject(transaction& database) { database_ = &database; }
    // Answers the number of rows, or -1 after dberror.
    int Retrieve(const sql_arguments& arguments = {});
    // The rows that Update would insert or change.
    int ModifiedCount() const;
    int DeletedCount() const { return static_cast<int>(deleted_.size()); }
    // Accepts the text being edited and writes the changes; the caller commits or rolls back. They count as
    // unsaved after a failure, and with reset_flags false until ResetUpdate, for a commit can fail too.
    bool Update(bool reset_flags = true);
    void ResetUpdate();

    // ---- Events

    // Before a statement is sent. The row is 0 for the SELECT.
    virtual void sqlpreview(dw_statement type, const QString& statement, dw_buffer buffer, int row);
    // A statement has failed. Answer 1 when the operator has been told; after 0 it goes to the log.
    virtual int dberror(int code, const QString& text, const QString& statement, dw_buffer buffer, int row);

    enum item_verdict { keep_editing = 1, drop_text = 3 };
    // The typed text is no value of the column.
    virtual item_verdict itemerror(int row, const QString& column, const QString& text);
    // An access to an item has failed. Unless the action becomes ignore, a script_error follows.
    virtual void error(int number, const QString& text, dw_error_action& action) const;

protected:
    enum class change { data_object, objects, rows, item, current_row, current_column };
    virtual void changed(change what);

private:
    struct sort_key {
        QString field;
        bool descending;
    };

    int index_of(const column_ref& column) const;
    // The column's index, or -1 after the error event.
    int checked_index(int row, const column_ref& column) const;
    void fail_access(const QString& text) const;
    bool has_row(int row) const { return row >= 1 && row <= RowCount(); }
    void rows_changed(int current_row, bool is_other_row);
    void sort_rows();

    void settle_current_column();
    QString edit_mask(int index) const;
    bool store_text(const QString& text);

    bool needs_saving(const dw_row& row) const;
    bool save(const dw_row& row, dw_buffer buffer, int number);
    bool has_transaction();
    void report_failure(const QString& statement, dw_buffer buffer, int row);
    void report(int code, const QString& text, const QString& statement, dw_buffer buffer, int row);

    dw_definition definition_;
    std::optional<dw_layout> layout_;
    // By the index of their column.
    std::map<int, std::unique_ptr<datastore>> children_;
    transaction* database_ = nullptr;

    std::deque<dw_row> rows_;
    std::vector<dw_row> deleted_;
    std::vector<sort_key> sort_;

    int current_row_ = 0;
    int current_column_ = 0;
    std::optional<QString> typed_;
    bool accepting_ = false;
};

} // namespace smsbot
