// Calls F2 of a 32-bit balance library for smsbot, which is 64-bit and cannot load it.
//   smsbot_balance32 <full path of the library>
// It talks with smsbot as balance_pipe.h says.

#include "balance_pipe.h"

#include <string>
#include <windows.h>

namespace {

using namespace smsbot::balance_pipe;

const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);

std::string utf8_of(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// The system's own words for an error, in UTF-8.
std::string error_text(DWORD error)
{
    wchar_t* words = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text = "error " + std::to_string(error);
    if (words) {
        if (*words)
            text = utf8_of(words);
        LocalFree(words);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

using decoder = const char* (*)(const char*);

// F2 may be __stdcall, as Windows' own libraries are, or __cdecl. Putting the stack pointer back ourselves
// serves both: only one of them removes the argument.
const char* call(decoder f2, const char* stored)
{
#if defined(__i386__)
    const char* result = nullptr;
    __asm__ volatile("movl %%esp, %%esi\n\t"
                     "pushl %[stored]\n\t"
                     "calll *%[f2]\n\t"
                     "movl %%esi, %%esp"
                     : "=a"(result)
                     : [f2] "r"(f2), [stored] "r"(stored)
                     : "esi", "ecx", "edx", "memory", "cc");
    return result;
#else
    return f2(stored);
#endif
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        write_answer(output, answer::failed, "usage: smsbot_balance32 <library>");
        return 2;
    }

    // A point-of-sale library often brings the libraries it needs in its own folder. The altered search
    // looks there first, given a full path.
    const std::string name = utf8_of(argv[1]);
    const HMODULE library = LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        write_answer(output, answer::failed, "不能装载 " + name + "：" + error_text(GetLastError()));
        return 1;
    }
    auto f2 = reinterpret_cast<decoder>(reinterpret_cast<void*>(GetProcAddress(library, "F2")));
    if (!f2)
        f2 = reinterpret_cast<decoder>(reinterpret_cast<void*>(GetProcAddress(library, "_F2@4")));
    if (!f2) {
        write_answer(output, answer::failed, name + " 中没有 F2：" + error_text(GetLastError()));
        return 1;
    }
    if (!write_answer(output, answer::ready))
        return 1;

    while (const std::optional<std::string> stored = read_text(input)) {
        const char* decoded = call(f2, stored->c_str());
        if (!(decoded ? write_answer(output, answer::text, decoded) : write_answer(output, answer::null)))
            return 1;
    }
    return 0;
}
