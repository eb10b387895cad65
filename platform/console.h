// Keyboard, timing, sound, random numbers and the clock, as the program uses
// them. These live in namespace vantorel on purpose: inside the program's own
// namespace an unqualified rand(), time() or exit() means these, not the C
// library's (whose rand has a far larger range than the 0 to 32767 the
// program's arithmetic is written for).
#pragma once

#include <ctime>

namespace vantorel {

constexpr int RAND_LIMIT = 32767;

int kbhit(); // non-zero while a keystroke is waiting; consumes nothing
int getch(); // next key value, waiting for one; two-part keys give 0, then the scan code
void delay(unsigned milliseconds);
void sound(unsigned hertz);
void nosound();
int rand(); // 0 to 32767
void srand(unsigned seed);
std::time_t time(std::time_t* out);

// Ends the program with the given status: closes the display and leaves.
// On the headless host this unwinds to the test harness instead.
[[noreturn]] void exit(int status);

} // namespace vantorel
