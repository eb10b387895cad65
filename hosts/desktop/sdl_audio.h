// The desktop host's tone. Without an audio device it stays silent.
#pragma once

#include <cstdint>

namespace vantorel {

// Starts a square wave at hertz, or stops it with 0.
void sdl_audio_tone(unsigned hertz);

// A square wave at hertz for a length of its own, from now; returns at once.
void sdl_audio_beep(unsigned hertz, unsigned milliseconds);

// From now on no tone or beep sounds and no audio device is opened; the program's
// timing is untouched, since a tone never delays it.
void sdl_audio_mute();

// Closes the device after a few seconds without a tone; closing it early
// frees the thread it keeps busy.
void sdl_audio_close_if_idle(std::int64_t now);
void sdl_audio_close();

} // namespace vantorel
