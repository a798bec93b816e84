#include "platform/os/file_access.h"

#include <QDir>

#include <windows.h>

namespace smsbot {

// Qt reads only the read-only attribute here, which NTFS permissions override. Opening the file tells.
bool can_read_and_write(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Program Files lets only administrators write, and a manifested 64-bit program is not redirected elsewhere.
QString write_advice(const QString& path)
{
    return "不能写入 " + QDir::toNativeSeparators(path) +
           "。请让管理员右键单击它所在的文件夹，在“属性”的“安全”页中给 Users 勾选“修改”，"
           "或者把整个 smsbot 文件夹移到各个账户都能写入的位置";
}

} // namespace smsbot
