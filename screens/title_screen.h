// The opening screen: a ring, the title lines and sweeping rays until a key.
#pragma once

namespace vantorel {

void show_title();

} // namespace vantorel
