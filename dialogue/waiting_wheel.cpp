#include "dialogue/waiting_wheel.h"
