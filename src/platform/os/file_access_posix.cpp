#include "platform/os/file_access.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace smsbot {

bool can_read_and_write(const QString& path)
{
    const QFileInfo file(path);
    return file.isReadable() && file.isWritable();
}

std::optional<file_identity> identity_of(const QString& path)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return file_identity{.volume = static_cast<quint64>(status.st_dev),
                         .file = static_cast<quint64>(status.st_ino)};
}

} // namespace smsbot
