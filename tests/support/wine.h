#pragma once

// Whether the tests run under Wine, whose Windows differs from Microsoft's in places that a test may name.
#include <QDir>
#include <QString>

#ifdef _WIN32
#include <windows.h>

#include <memory>
#endif

namespace smsbot::test {

inline bool under_wine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

#ifdef _WIN32
namespace wine_detail {

// A name that Wine allocates on the process heap.
template <typename text>
using heap_text = std::unique_ptr<text, void (*)(text*)>;

template <typename text>
heap_text<text> held(text* name)
{
    return heap_text<text>(name, [](text* held_name) { HeapFree(GetProcessHeap(), 0, held_name); });
}

template <typename function>
function* wine_function(const char* name)
{
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<function*>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)))
                    : nullptr;
}

} // namespace wine_detail
#endif

// Under Wine, the host's own name of a file, for a program of the host that Wine starts; elsewhere the name
// as given.
inline QString host_path(const QString& path)
{
#ifdef _WIN32
    const auto unix_name = wine_detail::wine_function<char*(const wchar_t*)>("wine_get_unix_file_name");
    if (!unix_name)
        return path;
    const QString native = QDir::toNativeSeparators(path);
    const auto name = wine_detail::held(unix_name(reinterpret_cast<const wchar_t*>(native.utf16())));
    return name ? QString::fromLocal8Bit(name.get()) : path;
#else
    return path;
#endif
}

// Under Wine, the name by which a program of Wine's reaches a file of the host; elsewhere the name as given.
inline QString wine_path(const QString& host)
{
#ifdef _WIN32
    const auto dos_name = wine_detail::wine_function<wchar_t*(const char*)>("wine_get_dos_file_name");
    if (!dos_name)
        return host;
    const auto name = wine_detail::held(dos_name(host.toLocal8Bit().constData()));
    return name ? QString::fromWCharArray(name.get()) : host;
#else
    return host;
#endif
}

} // namespace smsbot::test

// Skips the test under Wine, for the reason given.
#define SKIP_UNDER_WINE(reason)                                                                              \
    if (smsbot::test::under_wine())                                                                          \
    GTEST_SKIP() << "Wine: " << (reason)
