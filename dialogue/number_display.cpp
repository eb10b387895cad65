#include "dialogue/number_display.h"

#include "platform/graphics.h"

namespace vantorel {

namespace {

// A minus sign, five digits and the terminator, with room to spare.
constexpr int TEXT_SIZE = 8;

} // namespace

char digit_char(std::int16_t digit) {
    return static_cast<char>('0' + digit);
}

void print_whole_number(std::int16_t value) {
    char text[TEXT_SIZE] = {};
    int length = 0;
    // Worked in int so that -32768 shows as itself.
    int rest = value;
    if (rest < 0) {
        text[length++] = '-';
        rest = -rest;
    }
    // The largest power of ten, at most 10000, not above the value; 1 for 0.
    int divisor = 0;
    if (rest > 9999)
        divisor = 10000;
    if (rest < 10000)
        divisor = 1000;
    if (rest < 1000)
        divisor = 100;
    if (rest < 100)
        divisor = 10;
    if (rest < 10)
        divisor = 1;
    while (divisor > 0) {
        int digit = rest / divisor;
        text[length++] = digit_char(static_cast<std::int16_t>(digit));
        rest -= digit * divisor;
        divisor /= 10;
    }
    text[length] = '\0';
    outtext(text);
}

} // namespace vantorel
