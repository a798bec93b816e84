#pragma once

// What smsbot and smsbot_balance32.exe say to each other through the helper's standard input and output.
// The helper answers first once: 'R' when the library is loaded, or 'E' and a text. Then for each request (a
// text: the stored GBK bytes) it answers 'T' and a text, or 'N' when F2 answered null. A text is its length
// in 4 bytes, least significant first, and that many bytes. The helper ends when its input does. Free of Qt:
// the helper is built by itself, with the 32-bit toolchain.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace smsbot::balance_pipe {

enum class answer : char { ready = 'R', failed = 'E', text = 'T', null = 'N' };

// False when the other end has closed its pipe or the system refused.
inline bool read_all(HANDLE pipe, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        DWORD read = 0;
        if (!ReadFile(pipe, bytes, static_cast<DWORD>(size), &read, nullptr) || read == 0)
            return false;
        bytes += read;
        size -= read;
    }
    return true;
}

inline bool write_all(HANDLE pipe, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(pipe, bytes, static_cast<DWORD>(size), &written, nullptr))
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

inline bool write_text(HANDLE pipe, std::string_view text)
{
    const auto size = static_cast<std::uint32_t>(text.size());
    const unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16),
                                     static_cast<unsigned char>(size >> 24)};
    return write_all(pipe, length, sizeof length) && write_all(pipe, text.data(), size);
}

inline std::optional<std::string> read_text(HANDLE pipe)
{
    unsigned char length[4];
    if (!read_all(pipe, length, sizeof length))
        return std::nullopt;
    std::string text(length[0] | length[1] << 8 | length[2] << 16 | std::uint32_t{length[3]} << 24, '\0');
    if (!read_all(pipe, text.data(), text.size()))
        return std::nullopt;
    return text;
}

inline bool write_answer(HANDLE pipe, answer kind)
{
    return write_all(pipe, &kind, 1);
}

inline bool write_answer(HANDLE pipe, answer kind, std::string_view text)
{
    return write_answer(pipe, kind) && write_text(pipe, text);
}

// No value when the helper has ended.
inline std::optional<answer> read_answer(HANDLE pipe)
{
    answer kind{};
    return read_all(pipe, &kind, 1) ? std::optional(kind) : std::nullopt;
}

} // namespace smsbot::balance_pipe
