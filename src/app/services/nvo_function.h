#pragma once

#include "app/services/stru_dwo_property.h"
#include "platform/text/text.h"

#include <QLockFile>

#include <memory>
#include <vector>

namespace smsbot {

class datastore;

// The shared service object. Each group of functions has a source file of its own.
class nvo_function {
public:
    // ---- nvo_function_connection.cpp

    // Connects SQLCA with the point-of-sale system's registry values. False, after telling the operator why,
    // when that fails or another copy of the program is working on the same database.
    bool of_connect_db();

    // ---- nvo_function_parameters.cpp

    // Empty when the key has no row or cannot be read; null when NULL is stored. Nothing is cached.
    nullable_text of_get_mess_parm(const QString& key) const;
    nullable_text of_get_sys_parm(const QString& name) const;
    // Commit, or roll back and answer false. Either ends whatever else was pending on SQLCA.
    bool of_set_mess_parm(const QString& key, const QString& value) const;
    bool of_set_sys_parm(const QString& name, const QString& value) const;
    // Fills in the settings holder's branch and stock numbers.
    bool of_init_branch() const;

    // ---- nvo_function_text.cpp

    // Field n, counted from 1, of a text divided by the separator; empty when there is no such field.
    nullable_text of_get_field(const nullable_text& text, QChar separator, int n) const;

    // ---- nvo_function_grid.cpp

    // Sorts by the first detail column or compute at that x, ascending for direction 1 and descending for 0.
    // Answers its name; empty when there is none.
    QString of_dw_sort_by_x(datastore& grid, int x, int direction) const;
    // Record the columns, computes, texts and bitmaps from the first element on; further elements stay. The
    // text t_print_time is recorded as today's date.
    void of_get_dw_objects(const datastore& control, std::vector<stru_dwo_property>& objects,
                           bool visible_only) const;
    void of_get_ds_objects(const datastore& store, std::vector<stru_dwo_property>& objects,
                           bool visible_only) const;

private:
    // The computer on which another copy is running, if there is one.
    nullable_text other_copy_on_file();
    nullable_text other_copy_on_server() const;

    std::unique_ptr<QLockFile> database_lock_;
};

} // namespace smsbot
