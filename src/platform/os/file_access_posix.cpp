#include "platform/os/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::optional<bool> is_held_by_a_program(const QString& path)
{
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    // Taken for a moment only: a lock file's owner holds this lock for as long as it runs.
    const bool held = flock(file, LOCK_EX | LOCK_NB) != 0;
    close(file);
    return held;
}

QString write_advice(const QString& path)
{
    return "不能写入 " + QDir::toNativeSeparators(path) + "，请检查它和它所在的文件夹是否允许这个用户写入";
}

} // namespace smsbot
