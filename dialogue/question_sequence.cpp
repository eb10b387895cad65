#include "dialogue/question_sequence.h"
#include "platform/console.h"
namespace vantorel {
void ask_line_setup() {}
} // namespace vantorel
