// Calls F2 of a 32-bit balance library for smsbot, which is 64-bit and cannot load it.
//   smsbot_balance32 <library>
// It answers on standard output, first once: 'R' when the library is loaded, or 'E' and a text; then for each
// request on standard input (a length and that many GBK bytes): 'T', a length and the bytes of the answer, or
// 'N' when F2 answered null. A length is 4 bytes, least significant first. It ends when its input does.

#include <cstdint>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);

bool read_all(void* data, DWORD size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        DWORD read = 0;
        if (!ReadFile(input, bytes, size, &read, nullptr) || read == 0)
            return false;
        bytes += read;
        size -= read;
    }
    return true;
}

bool write_all(const void* data, DWORD size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(output, bytes, size, &written, nullptr))
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool write_text(char kind, const std::string& text)
{
    const auto size = static_cast<std::uint32_t>(text.size());
    const unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16),
                                     static_cast<unsigned char>(size >> 24)};
    return write_all(&kind, 1) && write_all(length, 4) && write_all(text.data(), size);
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
        char utf8[1024];
        const int size = WideCharToMultiByte(CP_UTF8, 0, words, -1, utf8, sizeof utf8, nullptr, nullptr);
        if (size > 1)
            text = std::string(utf8, size - 1);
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
        write_text('E', "usage: smsbot_balance32 <library>");
        return 2;
    }

    const HMODULE library = LoadLibraryW(argv[1]);
    if (!library) {
        write_text('E', error_text(GetLastError()));
        return 1;
    }
    auto f2 = reinterpret_cast<decoder>(reinterpret_cast<void*>(GetProcAddress(library, "F2")));
    if (!f2)
        f2 = reinterpret_cast<decoder>(reinterpret_cast<void*>(GetProcAddress(library, "_F2@4")));
    if (!f2) {
        write_text('E', "F2: " + error_text(GetLastError()));
        return 1;
    }
    if (!write_all("R", 1))
        return 1;

    for (unsigned char length[4]; read_all(length, 4);) {
        const std::uint32_t size =
            length[0] | length[1] << 8 | length[2] << 16 | std::uint32_t{length[3]} << 24;
        std::string stored(size, '\0');
        if (!read_all(stored.data(), size))
            return 1;
        const char* answer = call(f2, stored.c_str());
        if (!(answer ? write_text('T', answer) : write_all("N", 1)))
            return 1;
    }
    return 0;
}
