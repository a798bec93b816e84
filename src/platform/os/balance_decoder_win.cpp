#include "platform/os/balance_decoder.h"

#include "platform/runtime/script_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <memory>
#include <mutex>
#include <windows.h>

namespace smsbot {
namespace {

constexpr auto helper_name = "smsbot_balance32.exe";
constexpr quint16 i386_machine = 0x014C;
// Where a PE file says where its header is.
constexpr qint64 header_offset_at = 0x3C;

script_error failure(const QString& reason)
{
    return script_error(error_number::external_call, "不能调用余额解码函数 F2：" + reason);
}

// The machine a PE file is built for, or 0 when it is no PE file; a missing file is left to LoadLibrary.
quint16 machine_of(const QString& library)
{
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != "MZ" || !file.seek(header_offset_at))
        return 0;
    const QByteArray offset = file.read(4);
    if (offset.size() != 4 || !file.seek(qFromLittleEndian<quint32>(offset.constData())))
        return 0;
    const QByteArray header = file.read(6);
    if (header.size() != 6 || !header.startsWith(QByteArray("PE\0\0", 4)))
        return 0;
    return qFromLittleEndian<quint16>(header.constData() + 4);
}

// The helper, with the two ends of its pipes that are ours. One request at a time.
class helper {
public:
    helper(const QString& program, const QString& library)
    {
        SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
        HANDLE child_input = nullptr;
        HANDLE child_output = nullptr;
        if (!CreatePipe(&child_input, &to_child_, &inherited, 0) ||
            !CreatePipe(&from_child_, &child_output, &inherited, 0))
            throw failure(QString("Windows 错误 %1").arg(GetLastError()));
        SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);

        QString command = '"' + program + "\" \"" + QDir::toNativeSeparators(library) + '"';
        STARTUPINFOW start{.cb = sizeof(STARTUPINFOW),
                           .dwFlags = STARTF_USESTDHANDLES,
                           .hStdInput = child_input,
                           .hStdOutput = child_output,
                           .hStdError = GetStdHandle(STD_ERROR_HANDLE)};
        PROCESS_INFORMATION started{};
        const bool created = CreateProcessW(reinterpret_cast<const wchar_t*>(program.utf16()),
                                            reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr,
                                            TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &start, &started);
        const DWORD error = GetLastError();
        CloseHandle(child_input);
        CloseHandle(child_output);
        if (!created)
            throw failure(QString("%1 不能启动（Windows 错误 %2）").arg(helper_name).arg(error));
        CloseHandle(started.hThread);
        process_ = started.hProcess;

        const char ready = read_kind();
        if (ready != 'R')
            throw failure(ready == 'E' ? QString::fromUtf8(read_text()) : QString(helper_name) + " 没有应答");
    }

    ~helper()
    {
        // Its input ends, and so does it.
        CloseHandle(to_child_);
        CloseHandle(from_child_);
        if (process_) {
            constexpr DWORD patience_ms = 5000;
            if (WaitForSingleObject(process_, patience_ms) != WAIT_OBJECT_0)
                TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
    }

    helper(const helper&) = delete;
    helper& operator=(const helper&) = delete;

    std::optional<QByteArray> decode(const QByteArray& stored)
    {
        const std::lock_guard lock(mutex_);
        char length[4];
        qToLittleEndian(static_cast<quint32>(stored.size()), length);
        write(length, 4);
        write(stored.constData(), DWORD(stored.size()));
        const char kind = read_kind();
        if (kind == 'N')
            return std::nullopt;
        if (kind != 'T')
            throw failure(QString(helper_name) + " 已退出");
        return read_text();
    }

private:
    void write(const char* data, DWORD size)
    {
        DWORD written = 0;
        if (size > 0 && (!WriteFile(to_child_, data, size, &written, nullptr) || written != size))
            throw failure(QString(helper_name) + " 已退出");
    }

    bool read(char* data, DWORD size)
    {
        while (size > 0) {
            DWORD read = 0;
            if (!ReadFile(from_child_, data, size, &read, nullptr) || read == 0)
                return false;
            data += read;
            size -= read;
        }
        return true;
    }

    char read_kind()
    {
        char kind = 0;
        return read(&kind, 1) ? kind : 0;
    }

    QByteArray read_text()
    {
        char length[4];
        if (!read(length, 4))
            throw failure(QString(helper_name) + " 已退出");
        QByteArray text(qFromLittleEndian<quint32>(length), Qt::Uninitialized);
        if (!read(text.data(), DWORD(text.size())))
            throw failure(QString(helper_name) + " 已退出");
        return text;
    }

    HANDLE to_child_ = nullptr;
    HANDLE from_child_ = nullptr;
    HANDLE process_ = nullptr;
    std::mutex mutex_;
};

} // namespace

balance_decoder load_balance_decoder_through(const QString& helper_program, const QString& library)
{
    const auto called = std::make_shared<helper>(QDir::toNativeSeparators(helper_program), library);
    return [called](const QByteArray& stored) { return called->decode(stored); };
}

balance_decoder load_balance_decoder(const QString& library)
{
    if (sizeof(void*) == 8 && machine_of(library) == i386_machine)
        return load_balance_decoder_through(QCoreApplication::applicationDirPath() + '/' + helper_name,
                                            library);
    return load_balance_decoder_here(library);
}

} // namespace smsbot
