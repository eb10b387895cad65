#include "dialogue/yes_no.h"

#include "dialogue/waiting_wheel.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/narration.h"
#include "platform/palette.h"

namespace vantorel {

namespace {

constexpr int ANSWER_COLOUR = colour::YELLOW;
constexpr const char* CHOICES = "(y/n)";

} // namespace

std::int16_t ask_yes_no(std::int16_t gap) {
    // The wheel moves the current position, so the places are taken now.
    int y = gety();
    int choices_x = getx() - textwidth(CHOICES);
    int answer_x = choices_x - gap;
    std::int16_t result = 0;
    int key = 0;
    do {
        idle_wheel();
        key = getch();
        setcolor(0);
        moveto(answer_x, y);
        if (key == 'Y' || key == 'y' || key == 'N' || key == 'n') {
            result = key == 'Y' || key == 'y' ? 1 : 0;
            // Erase "(y/n)" where the question drew it, then answer.
            moveto(choices_x, y);
            outtext(CHOICES);
            setcolor(ANSWER_COLOUR);
            moveto(answer_x, y);
            const char* answer = result == 1 ? "(Y)" : "(N)";
            outtext(answer);
            narrate_typed(answer, 3);
        }
    } while (key != 'Y' && key != 'y' && key != 'N' && key != 'n');
    return result;
}

} // namespace vantorel
