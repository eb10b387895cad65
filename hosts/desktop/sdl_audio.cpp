// The desktop host's tone: a square wave through an SDL audio device that
// is opened on the first tone and closed again after a while of silence.
//
// Tones are kept as timed segments and the audio callback renders a window
// of time that lags the clock by a little more than one buffer. By the time
// a sample is rendered, whether a tone covered its moment is already known,
// so a 5 ms beep lasts 5 ms (220 samples at 44.1 kHz) however the beep falls
// between buffers.
#include "hosts/desktop/sdl_audio.h"

#include "hosts/desktop/wait_clock.h"

#include "platform/host.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace vantorel {

namespace {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_SAMPLES = 256;
constexpr Sint16 TONE_AMPLITUDE = 4000;
// An audio device keeps a thread busy; close it after this much silence.
constexpr std::int64_t AUDIO_IDLE_CLOSE_US = 2000000;
constexpr std::int64_t OPEN_ENDED = std::numeric_limits<std::int64_t>::max();
constexpr int MAX_SEGMENTS = 8;

struct Segment {
    unsigned hertz;
    std::int64_t start_us;
    std::int64_t stop_us; // OPEN_ENDED while the tone sounds
};

struct Audio {
    bool muted = false;
    bool failed = false;
    SDL_AudioDeviceID device = 0;
    int rate = AUDIO_RATE;
    double lag_us = 0; // how far the rendered window trails the clock

    // Shared with the callback, under the device lock.
    Segment segments[MAX_SEGMENTS] = {};
    int count = 0;

    // The callback's own.
    double next_sample_us = -1; // time of the next sample it renders
    double phase = 0;           // position in the square wave's period, 0 to 1

    // The main thread's own.
    bool on = false;
    std::int64_t stop_us = 0;
};

Audio audio;

unsigned hertz_at(double t) {
    for (int i = 0; i < audio.count; i++) {
        const Segment& s = audio.segments[i];
        if (t >= static_cast<double>(s.start_us) && t < static_cast<double>(s.stop_us))
            return s.hertz;
    }
    return 0;
}

// Forgets segments that ended before time t.
void drop_segments_before(double t) {
    int kept = 0;
    for (int i = 0; i < audio.count; i++) {
        if (static_cast<double>(audio.segments[i].stop_us) > t)
            audio.segments[kept++] = audio.segments[i];
    }
    audio.count = kept;
}

void audio_callback(void* /*user*/, Uint8* stream, int length) {
    auto* out = reinterpret_cast<Sint16*>(stream);
    int samples = length / static_cast<int>(sizeof(Sint16));
    double sample_us = 1e6 / audio.rate;
    // The real clock: a tone placed while the program's clock is ahead plays
    // when the program meant it to.
    double window = static_cast<double>(real_now_us()) - audio.lag_us;
    // Follow the clock; start again from it when the device fell behind or ran ahead.
    if (audio.next_sample_us < 0 || audio.next_sample_us < window - 2 * audio.lag_us ||
        audio.next_sample_us > window + 2 * audio.lag_us) {
        audio.next_sample_us = window;
    }
    for (int i = 0; i < samples; i++) {
        double t = audio.next_sample_us + i * sample_us;
        unsigned hertz = hertz_at(t);
        if (hertz == 0) {
            out[i] = 0;
            audio.phase = 0;
            continue;
        }
        out[i] = audio.phase < 0.5 ? TONE_AMPLITUDE : static_cast<Sint16>(-TONE_AMPLITUDE);
        audio.phase += static_cast<double>(hertz) / audio.rate;
        if (audio.phase >= 1.0)
            audio.phase -= 1.0;
    }
    audio.next_sample_us += samples * sample_us;
    drop_segments_before(audio.next_sample_us);
}

extern "C" void alsa_says_nothing(const char* /*file*/, int /*line*/, const char* /*function*/,
                                  int /*error*/, const char* /*format*/, ...) {}

// ALSA's library prints every step of a failed open on stderr (eight lines
// where there is no sound card). SDL loads it by name at run time; loaded
// here first, with its error handler silenced, it is the same library that
// SDL then uses. It stays loaded, so the handler stays in place.
void quiet_alsa() {
    static bool done = false;
    if (done)
        return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler != nullptr)
        set_handler(alsa_says_nothing);
}

// The one line a run says about sound: why it is silent, once.
bool audio_failed() {
    audio.failed = true;
    std::string reason = SDL_GetError();
    for (char& c : reason) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    std::fprintf(stderr, "vantorel: no sound: %s\n",
                 reason.empty() ? "no audio device" : reason.substr(0, 200).c_str());
    return false;
}

// Opens the audio device on first use. Without one the program stays
// silent, says so in one line, and does not try again.
bool open_audio() {
    if (audio.device != 0)
        return true;
    if (audio.failed)
        return false;
    quiet_alsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return audio_failed();
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_SAMPLES;
    want.callback = audio_callback;
    SDL_AudioSpec have{};
    audio.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio.device == 0)
        return audio_failed();
    audio.rate = have.freq > 0 ? have.freq : AUDIO_RATE;
    int buffer = have.samples > 0 ? have.samples : AUDIO_SAMPLES;
    audio.lag_us = 2.0 * buffer * 1e6 / audio.rate;
    audio.count = 0;
    audio.next_sample_us = -1;
    audio.phase = 0;
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

// Ends the sounding segment at now, if there is one. Under the device lock.
void end_segment(std::int64_t now) {
    for (int i = 0; i < audio.count; i++) {
        if (audio.segments[i].stop_us == OPEN_ENDED)
            audio.segments[i].stop_us = now;
    }
}

} // namespace

void sdl_audio_close() {
    if (audio.device != 0)
        SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    audio.on = false;
}

void sdl_audio_close_if_idle(std::int64_t now) {
    if (audio.device != 0 && !audio.on && now - audio.stop_us > AUDIO_IDLE_CLOSE_US)
        sdl_audio_close();
}

void sdl_audio_beep(unsigned hertz, unsigned milliseconds) {
    if (audio.muted || hertz == 0 || !open_audio())
        return;
    std::int64_t now = host_now_us();
    std::int64_t stop = now + static_cast<std::int64_t>(milliseconds) * 1000;
    SDL_LockAudioDevice(audio.device);
    if (audio.count == MAX_SEGMENTS)
        drop_segments_before(static_cast<double>(now));
    if (audio.count < MAX_SEGMENTS)
        audio.segments[audio.count++] = {hertz, now, stop};
    SDL_UnlockAudioDevice(audio.device);
    // Keeps the device open until the beep has played.
    if (!audio.on && audio.stop_us < stop)
        audio.stop_us = stop;
}

void sdl_audio_mute() {
    audio.muted = true;
}

void sdl_audio_tone(unsigned hertz) {
    if (audio.muted)
        return;
    if (hertz == 0 && !audio.on)
        return;
    if (hertz != 0 && !open_audio())
        return;
    // Read after opening, which can take a while: the tone starts now.
    std::int64_t now = host_now_us();
    SDL_LockAudioDevice(audio.device);
    end_segment(now);
    if (hertz != 0) {
        if (audio.count == MAX_SEGMENTS)
            drop_segments_before(static_cast<double>(OPEN_ENDED)); // long past: start afresh
        audio.segments[audio.count++] = {hertz, now, OPEN_ENDED};
    }
    SDL_UnlockAudioDevice(audio.device);
    audio.on = hertz != 0;
    if (!audio.on)
        audio.stop_us = now;
}

} // namespace vantorel
