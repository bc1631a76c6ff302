// A counted run of CP437 bytes: a message, a stored line, an entry at a prompt.
#ifndef KEVRO_DOCUMENT_TEXT_H
#define KEVRO_DOCUMENT_TEXT_H

#include <stddef.h>
#include <stdint.h>

constexpr uint8_t small_letter_bit = 0x20;  // all that tells 'a' from 'A'

struct Text {
    const char* bytes;
    uint16_t length;

    constexpr Text(const char* bytes, uint16_t length) : bytes(bytes), length(length) {}

    // A string literal, without its terminator.
    template <size_t Size>
    constexpr Text(const char (&literal)[Size]) : Text(literal, Size - 1)
    {
    }

    const char* begin() const { return bytes; }
    const char* end() const { return bytes + length; }
};

#endif
