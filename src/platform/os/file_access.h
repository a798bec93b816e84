#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace smsbot {

// True when this process may open the existing file for reading and writing now. On Windows this asks the
// file system itself, so that NTFS permissions, the read-only attribute and another program's lock all count.
bool can_read_and_write(const QString& path);

// Tells one file from another whatever their names: a file keeps it while it exists, and a file that is moved
// over another's name brings its own.
struct file_identity {
    quint64 volume = 0;
    quint64 file = 0;

    friend auto operator<=>(const file_identity&, const file_identity&) = default;
};

// Nothing when there is no file at the path, or the system cannot tell.
std::optional<file_identity> identity_of(const QString& path);

// Whether a running program holds the file as a lock file's owner does: under a system lock, or open so that
// it cannot be deleted. Nothing when the file cannot be opened to tell.
std::optional<bool> is_held_by_a_program(const QString& path);

// What the operator can do when the file could not be written, in a sentence for a message box that names it.
QString write_advice(const QString& path);

} // namespace smsbot
