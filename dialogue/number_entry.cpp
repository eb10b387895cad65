#include "dialogue/number_entry.h"
