#include "screens/end_screen.h"
#include "platform/console.h"
namespace vantorel {
std::int16_t show_the_end() { int key = getch(); return (key == 'y' || key == 'Y') ? 1 : 0; }
} // namespace vantorel
