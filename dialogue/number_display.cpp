#include "dialogue/number_display.h"
