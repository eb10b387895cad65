#include "dialogue/number_entry.h"

#include "dialogue/waiting_wheel.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/narration.h"
#include "platform/palette.h"

#include <cstdint>

namespace vantorel {

namespace {

constexpr std::int16_t FIELD_SIZE = 10;
constexpr int KEY_ENTER = 13;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_MINUS = 45;
constexpr int ECHO_COLOUR = colour::YELLOW;
constexpr float LARGEST = 32767.0f;
constexpr float WHOLE_DEFAULT = 50.0f;

// What one call of a field keeps while the student types.
struct Field {
    char chars[FIELD_SIZE]; // not terminated; count says how many are used
    std::int16_t count;
    int start_x, start_y; // where the field begins
    int echo_x, echo_y;   // where the next character is drawn
};

// Draws characters one at a time, each where the one before left the
// current position, so the field needs no terminator.
void draw_chars(const char* chars, std::int16_t count) {
    char one[2] = {0, 0};
    for (std::int16_t i = 0; i < count; i++) {
        one[0] = chars[i];
        outtext(one);
    }
}

void accept(Field& field, int key) {
    field.chars[field.count] = static_cast<char>(key);
    field.count++;
    setcolor(ECHO_COLOUR);
    moveto(field.echo_x, field.echo_y);
    draw_chars(&field.chars[field.count - 1], 1);
    field.echo_x = getx();
    field.echo_y = gety();
    narrate_typed(field.chars, field.count);
}

void take_back(Field& field) {
    setcolor(0);
    moveto(field.start_x, field.start_y);
    draw_chars(field.chars, field.count);
    setcolor(ECHO_COLOUR);
    field.count--;
    moveto(field.start_x, field.start_y);
    draw_chars(field.chars, field.count);
    field.echo_x = getx();
    field.echo_y = gety();
    narrate_typed(field.chars, field.count);
}

// Reads keys into the field until Enter or the tenth character, then erases
// the echo. A minus is taken only as the first character, when allowed.
void type_field(Field& field, bool minus_allowed) {
    field.count = 0;
    field.start_x = getx();
    field.start_y = gety();
    field.echo_x = field.start_x;
    field.echo_y = field.start_y;
    int key = 0;
    do {
        idle_wheel();
        key = getch();
        bool digit = key >= '0' && key <= '9';
        bool leading_minus = minus_allowed && key == KEY_MINUS && field.count == 0;
        if (digit || leading_minus)
            accept(field, key);
        if (field.count == FIELD_SIZE)
            key = KEY_ENTER;
        if (key == KEY_BACKSPACE && field.count > 0)
            take_back(field);
        setcolor(0);
    } while (key != KEY_ENTER);
    moveto(field.start_x, field.start_y);
    draw_chars(field.chars, field.count);
}

// The digits of the field from `first` on, as a single-precision total.
float digits_total(const Field& field, std::int16_t first) {
    float total = 0.0f;
    float multiplier = 1.0f;
    for (std::int16_t i = static_cast<std::int16_t>(field.count - 1); i >= first; i--) {
        total += multiplier * static_cast<float>(field.chars[i] - '0');
        multiplier *= 10.0f;
    }
    return total;
}

} // namespace

float read_whole_number() {
    Field field{};
    type_field(field, false);
    float total = digits_total(field, 0);
    if (total == 0.0f)
        total = WHOLE_DEFAULT;
    if (total > LARGEST)
        total = LARGEST;
    return total;
}

float read_signed_number() {
    Field field{};
    type_field(field, true);
    bool negative = field.count > 0 && field.chars[0] == KEY_MINUS;
    float total = digits_total(field, negative ? 1 : 0);
    if (total > LARGEST)
        total = LARGEST;
    // A minus alone stays a plain zero rather than a negative zero.
    if (negative && total > 0.0f)
        total *= -1.0f;
    return total;
}

} // namespace vantorel
