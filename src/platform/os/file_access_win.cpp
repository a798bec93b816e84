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

std::optional<file_identity> identity_of(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // No access asked for: the file's information may be read even while another program keeps it locked.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    return file_identity{.volume = information.dwVolumeSerialNumber,
                         .file = static_cast<quint64>(information.nFileIndexHigh) << 32 |
                                 information.nFileIndexLow};
}

// The owner keeps the file open without sharing deletion.
std::optional<bool> is_held_by_a_program(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION)
        return true;
    return std::nullopt;
}

// Program Files lets only administrators write, and a manifested 64-bit program is not redirected elsewhere.
QString write_advice(const QString& path)
{
    return "不能写入 " + QDir::toNativeSeparators(path) +
           "。请让管理员右键单击它所在的文件夹，在“属性”的“安全”页中给 Users 勾选“修改”，"
           "或者把整个 smsbot 文件夹移到各个账户都能写入的位置";
}

} // namespace smsbot
