// Decodes as balance_decoder.cpp does, through the library beside it.

extern "C" __declspec(dllimport) void reverse_text(const char* text, char* reversed);

extern "C" __declspec(dllexport) const char* F2(const char* stored)
{
    static char number[256];
    int length = 0;
    while (stored[length])
        ++length;
    if (length >= int(sizeof number))
        return nullptr;
    reverse_text(stored, number);
    return number;
}
