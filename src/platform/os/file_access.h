#pragma once

#include <QString>

namespace smsbot {

// True when this process may open the existing file for reading and writing now. On Windows this asks the
// file system itself, so that NTFS permissions, the read-only attribute and another program's lock all count.
bool can_read_and_write(const QString& path);

// What the operator can do when the file could not be written, in a sentence for a message box that names it.
QString write_advice(const QString& path);

} // namespace smsbot
