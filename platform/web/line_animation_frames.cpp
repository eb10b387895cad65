#include "platform/web/line_animation_frames.h"

#include "figures/line_animation.h"
#include "model/exact_line.h"
#include "platform/narration.h"

#include <emscripten.h>

#include <complex>
#include <string>

namespace vantorel {

namespace {

// frame -1 is the still part (an SVG document), 0 to frames - 1 the moving
// parts at time frame / frames of a period; frames 0 takes the view away.
EM_JS(void, page_animation, (int frame, int frames, const char* svg), {
    if (Module["vantorelAnimation"])
        Module["vantorelAnimation"](frame, frames, svg ? UTF8ToString(svg) : null);
});

bool line_pending = false; // a new line comes to the result screens
int next_frame = PAGE_ANIMATION_FRAMES;
std::complex<double> gamma;

} // namespace

void animation_on_stage(int stage) {
    if (stage == STAGE_QUESTIONS) {
        line_pending = false;
        next_frame = PAGE_ANIMATION_FRAMES;
        page_animation(-1, 0, nullptr);
    } else if (stage == STAGE_STAND_BY) {
        line_pending = true;
    } else if (stage == STAGE_RESULT && line_pending) {
        // The line state is complete once the questions are answered.
        line_pending = false;
        gamma = exact_line_from_state().gamma;
        page_animation(-1, PAGE_ANIMATION_FRAMES,
                       line_animation_background(gamma, LineAnimationLayout{}).c_str());
        next_frame = 0;
    }
}

void animation_pump() {
    if (next_frame >= PAGE_ANIMATION_FRAMES) {
        return;
    }
    const double t = static_cast<double>(next_frame) / PAGE_ANIMATION_FRAMES;
    page_animation(next_frame, PAGE_ANIMATION_FRAMES,
                   line_animation_moving(gamma, t, LineAnimationLayout{}).c_str());
    ++next_frame;
}

} // namespace vantorel
