// The page's program: the stages on the browser host, with the page's panel
// listening to the narration.
#include "apps/web/panel_data.h"
#include "flow/driver.h"
#include "platform/narration.h"

namespace vantorel {

void program_narrate(const Narration& what) {
    panel_narrate(what);
}

} // namespace vantorel

int main() {
    return vantorel::vantorel_main();
}
