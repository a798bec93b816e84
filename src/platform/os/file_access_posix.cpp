#include "platform/os/file_access.h"

#include <QDir>
#include <QFileInfo>

namespace smsbot {

bool can_read_and_write(const QString& path)
{
    const QFileInfo file(path);
    return file.isReadable() && file.isWritable();
}

QString write_advice(const QString& path)
{
    return "不能写入 " + QDir::toNativeSeparators(path) + "，请检查它和它所在的文件夹是否允许这个用户写入";
}

} // namespace smsbot
