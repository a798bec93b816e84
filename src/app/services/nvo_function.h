#pragma once

#include "app/services/reconnect_schedule.h"
#include "app/services/stru_dwo_property.h"
#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <QHash>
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
    // After the server went away: connects again, quietly, and answers true when SQLCA may be used, the
    // single-instance check included. Answers false without trying while the schedule says to wait.
    bool of_reconnect_db();

    // ---- nvo_function_parameters.cpp

    // Empty when the key has no row or cannot be read; null when NULL is stored. Read anew each time, but
    // for the reading that of_read_all_mess_parms() keeps.
    nullable_text of_get_mess_parm(const QString& key) const;
    nullable_text of_get_sys_parm(const QString& name) const;
    // Each in a transaction of its own: committed, or rolled back with false.
    bool of_set_mess_parm(const QString& key, const QString& value) const;
    bool of_set_sys_parm(const QString& name, const QString& value) const;
    // The same inside the caller's write_scope, which commits it with the other values of a save. A reading
    // kept by of_read_all_mess_parms() goes on answering what it read.
    bool of_store_mess_parm(const QString& key, const QString& value) const;
    bool of_store_sys_parm(const QString& name, const QString& value) const;
    // Fills in the settings holder's branch and stock numbers.
    bool of_init_branch() const;
    // Until of_forget_mess_parms(), of_get_mess_parm answers from one reading of every notifier setting,
    // which the setters keep up to date. When that reading fails, each key is read by itself as before.
    void of_read_all_mess_parms();
    void of_forget_mess_parms();

    // ---- nvo_function_network.cpp

    // Four numbers from 0 to 255 with full stops between them; the last may not be 255.
    bool of_is_ip(const nullable_text& text) const;
    // The host's first address as dotted text, or empty.
    QString of_get_host_ip(const QString& host) const;
    bool of_ping_ip(const QString& address) const;

    // ---- nvo_function_scrambler.cpp

    // Hides a text from a casual look; it is no encryption. The result is bytes, and seldom valid GBK. Both
    // trim blanks first, so a result that happens to begin or end with one does not decode.
    QByteArray of_encode(const QString& text) const;
    QString of_decode(const QByteArray& scrambled) const;

    // ---- nvo_function_birthday.cpp

    // Continues a T-SQL condition on t_rm_vip_info: members of the configured calendar whose birthday is at
    // most so many days ahead in this year, or all of them when days is no whole number.
    QString of_get_birthday_where(const nullable_text& days) const;

    // ---- defined here

    QString of_null_to_empty(const nullable_text& text) const { return or_empty(text); }
    decimal of_null_to_zero(const std::optional<decimal>& value) const { return value.value_or(0); }
    int of_stub_7(int, int, int, int, int, int, int) const { return 1; }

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
    // What the single-instance check found.
    struct copy_check {
        // The computer on which another copy is running, if there is one; empty when that cannot be told.
        nullable_text other_computer;
        // The lock file that another computer's copy keeps, which only the operator may remove.
        QString lock_file;
        // Why the check could not be made. The start is then refused: two copies would text every member
        // twice.
        QString failure;
    };
    copy_check other_copy();
    copy_check other_copy_on_file();
    copy_check other_copy_on_server() const;

    std::unique_ptr<QLockFile> database_lock_;
    mutable std::optional<QHash<QString, nullable_text>> mess_parms_;
    reconnect_schedule reconnecting_;
};

} // namespace smsbot
