#include "screens/stand_by_screen.h"
namespace vantorel {
void show_stand_by() {}
} // namespace vantorel
