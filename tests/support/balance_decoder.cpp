#include <string>

// A balance is stored backwards, and "lost" cannot be decoded.
extern "C" const char* F2(const char* stored)
{
    static std::string number;
    const std::string text = stored;
    number.assign(text.rbegin(), text.rend());
    return text == "lost" ? nullptr : number.c_str();
}
