#include "screens/title_screen.h"
#include "platform/console.h"
namespace vantorel {
void show_title() { getch(); }
} // namespace vantorel
