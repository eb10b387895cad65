#include "dialogue/yes_no.h"
