#include "platform/os/file_access.h"

#include <QFileInfo>

namespace smsbot {

bool can_read_and_write(const QString& path)
{
    const QFileInfo file(path);
    return file.isReadable() && file.isWritable();
}

} // namespace smsbot
