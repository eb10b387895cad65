// The page's program: the stages on the browser host, with the page's panel
// listening to the narration.
#include "apps/web/panel_data.h"
#include "flow/driver.h"
#include "platform/narration.h"

int main() {
    vantorel::listen_to_narration(vantorel::panel_narrate);
    return vantorel::vantorel_main();
}
