#pragma once

#include <QString>

#include <vector>

namespace smsbot {

// The values are those of DataWindow.Processing.
enum class dw_style {
    // The current row only, a line for each column with its title beside it.
    free_form = 0,
    grid = 1,
};

enum class dw_type { text, whole, number, decimal, date, date_time, time };

enum class dw_edit {
    line,
    // Wraps. In a free form it takes the spare height.
    multi_line,
    // "1" is ticked, and unticking stores "0".
    check_box,
    // Offers the column's codes.
    list,
    // Offers the rows of the column's child: its first column is stored, its last one is shown.
    child_list,
};

// The values are those of an object's Alignment.
enum class dw_align { left = 0, right = 1, centre = 2 };

// A stored value and what is shown for it; the value itself when nothing else is given.
struct dw_code {
    QString value;
    QString shown = value;

    bool operator==(const dw_code&) const = default;
};

struct dw_column {
    // Also its name in the SELECT and in the update table.
    QString name;
    // Becomes the text object <name>_t. A column without a title holds data but is not shown.
    QString title;
    // In layout units. A free form ignores it.
    int width = 400;
    dw_type type = dw_type::text;
    dw_align align = dw_align::left;
    // A display mask. Without one a date-time reads yyyy-mm-dd hh:mm:ss.
    QString format;
    QString tag;
    dw_edit edit = dw_edit::line;
    bool editable = false;
    // The most characters that can be typed; 0 is no limit.
    int limit = 0;
    std::vector<dw_code> codes;
    // The name of the data object behind a child list.
    QString child;
    // Takes the width that a grid has to spare.
    bool stretch = false;
    // False for a column that Update never writes.
    bool saved = true;
};

// A computed field. It follows the columns.
struct dw_compute {
    QString name;
    QString title;
    int width = 400;
    QString expression;
};

struct dw_definition {
    QString name;
    dw_style style = dw_style::grid;
    // The name of a statement in db/.
    QString select;
    QString update_table;
    // The column that identifies a row of the update table.
    QString key;
    // The database gives a new row its key, and Update reads it back.
    bool generated_key = false;
    std::vector<dw_column> columns;
    std::vector<dw_compute> computes;
};

// Makes a definition known by its name for as long as it exists; usually a constant beside its window:
//
//     const data_object phrases({.name = "dw_phrases",
//                                .select = "phrases",
//                                .columns = {{.name = "id", .type = dw_type::whole},
//                                            {.name = "mess_title", .title = "标题", .stretch = true}}});
class data_object {
public:
    explicit data_object(dw_definition definition);
    ~data_object();
    Q_DISABLE_COPY_MOVE(data_object)

    const QString& name() const { return definition_.name; }

    // An unknown name is a runtime error.
    static const dw_definition& named(const QString& name);

private:
    dw_definition definition_;
};

} // namespace smsbot
