// The desktop host's tone: a square wave through an SDL audio device that
// is opened on the first tone and closed again after a while of silence.
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace vantorel {

namespace {

constexpr int AUDIO_RATE = 44100;
// A tone sounds for whole buffers while it is on, so a short buffer keeps a
// 5 ms beep close to 5 ms.
constexpr int AUDIO_SAMPLES = 256;
constexpr Sint16 TONE_AMPLITUDE = 4000;
// An audio device keeps a thread busy; close it after this much silence.
constexpr std::int64_t AUDIO_IDLE_CLOSE_US = 2000000;

// The tone as the audio callback sees it; written only under the device lock.
// A tone shorter than one audio buffer would fall between two callbacks, so
// a stopped tone still plays the samples it was owed.
struct ToneState {
    unsigned hertz = 0;
    bool on = false;
    std::int64_t played = 0; // samples played since the tone started
    std::int64_t owed = 0;   // samples still to play after it stopped
    double phase = 0.0;      // position in the square wave's period, 0 to 1
};

struct Audio {
    bool failed = false;
    SDL_AudioDeviceID device = 0;
    int rate = AUDIO_RATE;
    ToneState tone;
    std::int64_t start_us = 0; // when the tone started
    std::int64_t stop_us = 0;  // when it last stopped
};

Audio audio;

void audio_callback(void* /*user*/, Uint8* stream, int length) {
    ToneState& tone = audio.tone;
    auto* out = reinterpret_cast<Sint16*>(stream);
    int samples = length / static_cast<int>(sizeof(Sint16));
    double step = static_cast<double>(tone.hertz) / audio.rate;
    for (int i = 0; i < samples; i++) {
        if (tone.hertz == 0 || (!tone.on && tone.owed <= 0)) {
            out[i] = 0;
            continue;
        }
        out[i] = tone.phase < 0.5 ? TONE_AMPLITUDE : static_cast<Sint16>(-TONE_AMPLITUDE);
        tone.phase += step;
        if (tone.phase >= 1.0)
            tone.phase -= 1.0;
        if (tone.on) {
            tone.played++;
        } else {
            tone.owed--;
        }
    }
}

// Opens the audio device on first use. Without one the program stays
// silent, and does not try again.
bool open_audio() {
    if (audio.device != 0)
        return true;
    if (audio.failed)
        return false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio.failed = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_SAMPLES;
    want.callback = audio_callback;
    SDL_AudioSpec have{};
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio.device == 0) {
        audio.failed = true;
        return false;
    }
    audio.rate = have.freq > 0 ? have.freq : AUDIO_RATE;
    audio.tone = ToneState{};
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

} // namespace

void sdl_audio_close() {
    if (audio.device != 0)
        SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
}

void sdl_audio_close_if_idle(std::int64_t now) {
    if (audio.device != 0 && !audio.tone.on && now - audio.stop_us > AUDIO_IDLE_CLOSE_US)
        sdl_audio_close();
}

void sdl_audio_tone(unsigned hertz, std::int64_t now) {
    if (hertz == 0) {
        if (audio.device == 0 || !audio.tone.on)
            return;
        SDL_LockAudioDevice(audio.device);
        std::int64_t due = (now - audio.start_us) * audio.rate / 1000000;
        audio.tone.owed = std::max<std::int64_t>(0, due - audio.tone.played);
        audio.tone.on = false;
        SDL_UnlockAudioDevice(audio.device);
        audio.stop_us = now;
        return;
    }
    if (!open_audio())
        return;
    SDL_LockAudioDevice(audio.device);
    audio.tone.hertz = hertz;
    if (!audio.tone.on) {
        audio.tone.on = true;
        audio.tone.played = 0;
        audio.tone.owed = 0;
        audio.start_us = now;
    }
    SDL_UnlockAudioDevice(audio.device);
}

} // namespace vantorel
