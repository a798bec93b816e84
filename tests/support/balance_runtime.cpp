// The library beside a decoder that the decoder needs, as a point-of-sale system's runtime is.

extern "C" __declspec(dllexport) void reverse_text(const char* text, char* reversed)
{
    int length = 0;
    while (text[length])
        ++length;
    for (int i = 0; i < length; ++i)
        reversed[i] = text[length - 1 - i];
    reversed[length] = '\0';
}
