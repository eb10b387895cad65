// "Stand By" zooming up, then "Working..." at the bottom.
#pragma once

namespace vantorel {

void show_stand_by();

} // namespace vantorel
