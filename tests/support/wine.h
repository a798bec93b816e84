#pragma once

// Whether the tests run under Wine, whose Windows differs from Microsoft's in places that a test may name.
#ifdef _WIN32
#include <windows.h>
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

} // namespace smsbot::test

// Skips the test under Wine, for the reason given.
#define SKIP_UNDER_WINE(reason)                                                                              \
    if (smsbot::test::under_wine())                                                                          \
    GTEST_SKIP() << "Wine: " << (reason)
