#include "platform/os/balance_decoder.h"

#include "balance_helper/balance_pipe.h"
#include "platform/os/pe_image.h"
#include "platform/runtime/script_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <windows.h>

namespace smsbot {
namespace {

using namespace balance_pipe;

constexpr auto helper_name = "smsbot_balance32.exe";

script_error failure(const QString& reason)
{
    return script_error(error_number::external_call, "不能调用余额解码函数 F2：" + reason);
}

// Where the program may find a library that another one loads: Windows' search when the library is loaded by
// its full path with the altered search, which also looks in that library's own folder.
QStringList search_folders(const QString& library, quint16 machine)
{
    wchar_t system[MAX_PATH];
    QString system_folder =
        GetSystemDirectoryW(system, MAX_PATH) ? QString::fromWCharArray(system) : QString();
    wchar_t windows[MAX_PATH];
    const QString windows_folder =
        GetWindowsDirectoryW(windows, MAX_PATH) ? QString::fromWCharArray(windows) : QString();
    // A 32-bit library gets the 32-bit system folder.
    if (sizeof(void*) == 8 && machine == pe_image::i386)
        system_folder = windows_folder + R"(\SysWOW64)";
    return QStringList{QFileInfo(library).absolutePath(), system_folder, windows_folder} +
           qEnvironmentVariable("PATH").split(u';', Qt::SkipEmptyParts);
}

// The first library that the given one needs and that none of its folders holds, also one that a library
// beside it needs, or empty.
QString missing_dependency(const QString& library)
{
    const std::optional<pe_image> image = read_pe_image(library);
    if (!image)
        return {};
    const QStringList folders = search_folders(library, image->machine);
    const QString own_folder = QFileInfo(library).absolutePath();
    for (const QString& name : image->imports) {
        // Windows resolves the API sets without files.
        if (name.startsWith("api-ms-", Qt::CaseInsensitive) ||
            name.startsWith("ext-ms-", Qt::CaseInsensitive))
            continue;
        const auto holder = std::ranges::find_if(
            folders, [&](const QString& folder) { return QFileInfo::exists(QDir(folder).filePath(name)); });
        if (holder == folders.end())
            return name;
        // The system's own libraries have all that they need.
        if (QDir(*holder) == QDir(own_folder))
            if (QString deeper = missing_dependency(QDir(own_folder).filePath(name)); !deeper.isEmpty())
                return deeper;
    }
    return {};
}

// What the system said, with the library that is missing when one is.
QString load_failure(const QString& library, const QString& said)
{
    const QString missing = missing_dependency(library);
    return missing.isEmpty() ? said : said + "（找不到它所需的 " + missing + "）";
}

QString system_text(DWORD error)
{
    wchar_t* words = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    QString text = words ? QString::fromWCharArray(words).trimmed() : QString();
    LocalFree(words);
    return text.isEmpty() ? QString("Windows 错误 %1").arg(error) : text;
}

// A relative path is taken from the program's folder, wherever the program was started from.
QString located(const QString& library)
{
    return QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(library));
}

// A handle closed when it goes out of scope, on every path out of the code that opened it.
class owned_handle {
public:
    owned_handle() = default;
    ~owned_handle() { reset(); }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;

    HANDLE get() const { return handle_; }
    HANDLE* put()
    {
        reset();
        return &handle_;
    }
    void reset()
    {
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
    }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

// The helper, with the two ends of its pipes that are ours. One request at a time.
class helper {
public:
    helper(const QString& program, const QString& library)
    {
        SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
        owned_handle child_input;
        owned_handle child_output;
        if (!CreatePipe(child_input.put(), to_child_.put(), &inherited, 0) ||
            !CreatePipe(from_child_.put(), child_output.put(), &inherited, 0))
            throw failure(QString("Windows 错误 %1").arg(GetLastError()));
        SetHandleInformation(to_child_.get(), HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(from_child_.get(), HANDLE_FLAG_INHERIT, 0);

        QString command = '"' + program + "\" \"" + QDir::toNativeSeparators(library) + '"';
        STARTUPINFOW start{.cb = sizeof(STARTUPINFOW),
                           .dwFlags = STARTF_USESTDHANDLES,
                           .hStdInput = child_input.get(),
                           .hStdOutput = child_output.get(),
                           .hStdError = GetStdHandle(STD_ERROR_HANDLE)};
        PROCESS_INFORMATION started{};
        // Some libraries also open their own files relative to the working folder.
        const QString folder = QDir::toNativeSeparators(QFileInfo(library).absolutePath());
        const bool created = CreateProcessW(
            reinterpret_cast<const wchar_t*>(program.utf16()), reinterpret_cast<wchar_t*>(command.data()),
            nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
            reinterpret_cast<const wchar_t*>(folder.utf16()), &start, &started);
        const DWORD error = GetLastError();
        // Ours stay open only at the child's ends: its output ends when it does.
        child_input.reset();
        child_output.reset();
        if (!created)
            throw failure(QString("%1 不能启动（Windows 错误 %2）").arg(helper_name).arg(error));
        CloseHandle(started.hThread);
        *process_.put() = started.hProcess;

        const std::optional<answer> ready = read_answer(from_child_.get());
        if (ready != answer::ready) {
            const QString reason = ready == answer::failed
                                       ? load_failure(library, QString::fromUtf8(received_text()))
                                       : QString(helper_name) + " 没有应答";
            stop();
            throw failure(reason);
        }
    }

    ~helper() { stop(); }

    helper(const helper&) = delete;
    helper& operator=(const helper&) = delete;

    std::optional<QByteArray> decode(const QByteArray& stored)
    {
        const std::lock_guard lock(mutex_);
        if (!write_text(to_child_.get(), std::string_view(stored.constData(), stored.size())))
            throw ended();
        const std::optional<answer> kind = read_answer(from_child_.get());
        if (kind == answer::null)
            return std::nullopt;
        if (kind != answer::text)
            throw ended();
        return received_text();
    }

private:
    static script_error ended() { return failure(QString(helper_name) + " 已退出"); }

    // Its input ends, and so does it.
    void stop()
    {
        to_child_.reset();
        from_child_.reset();
        if (process_) {
            constexpr DWORD patience_ms = 5000;
            if (WaitForSingleObject(process_.get(), patience_ms) != WAIT_OBJECT_0)
                TerminateProcess(process_.get(), 1);
            process_.reset();
        }
    }

    QByteArray received_text()
    {
        const std::optional<std::string> text = read_text(from_child_.get());
        if (!text)
            throw ended();
        return QByteArray::fromStdString(*text);
    }

    owned_handle to_child_;
    owned_handle from_child_;
    owned_handle process_;
    std::mutex mutex_;
};

} // namespace

balance_decoder load_balance_decoder_through(const QString& helper_program, const QString& library)
{
    const auto called = std::make_shared<helper>(QDir::toNativeSeparators(helper_program), located(library));
    return [called](const QByteArray& stored) { return called->decode(stored); };
}

balance_decoder load_balance_decoder(const QString& library)
{
    const QString path = located(library);
    const std::optional<pe_image> image = read_pe_image(path);
    if (sizeof(void*) == 8 && image && image->machine == pe_image::i386)
        return load_balance_decoder_through(QCoreApplication::applicationDirPath() + '/' + helper_name, path);

    // Loaded here first with the altered search, the library finds what it needs in its own folder; QLibrary
    // then takes the module that is already loaded. It stays loaded for the rest of the run anyway.
    if (!LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                        LOAD_WITH_ALTERED_SEARCH_PATH))
        throw failure("不能装载 " + path + "：" + load_failure(path, system_text(GetLastError())));
    return load_balance_decoder_here(path);
}

} // namespace smsbot
