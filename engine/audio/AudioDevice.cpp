/*
 * Opens and closes the one mixer that clips decode into and voices play through. Both ways of
 * opening go through Open, which closes an open mixer first, so changing mode stops the voices and
 * frees the decoded chunks. The format read back on opening is what turns a chunk's byte count
 * into seconds.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

bool AudioDevice::Open(const char* driver, Mode mode) {
    if (mode_ != Mode::Closed) Close();
    // Override whatever SDL_AUDIODRIVER says: an empty text lets SDL try its own list of drivers.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lastError_ = SDL_GetError();
        return false;
    }
    sdlAudioInited_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, 1024) != 0) {
        lastError_ = Mix_GetError();
        // Undoes the init above, so a failed open leaves nothing for Close to shut down.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInited_ = false;
        return false;
    }
    Uint16 format = AUDIO_S16SYS;
    int freq = kFrequency, channels = kChannels;
    // The device may have settled on another format than the one asked for. With 44100 Hz, 2
    // channels and 2-byte samples, BytesPerSecond gives 176400.
    if (Mix_QuerySpec(&freq, &format, &channels)) {
        frequency_ = freq;
        channels_ = channels;
        sampleBytes_ = SDL_AUDIO_BITSIZE(format) / 8;
    }
    Mix_AllocateChannels(kMixChannels);
    mode_ = mode;
    return true;
}

bool AudioDevice::OpenOutput() {
    return Open("", Mode::Output);
}

bool AudioDevice::OpenDecodeOnly() {
    return Open("dummy", Mode::DecodeOnly);
}

bool AudioDevice::EnsureDecoder() {
    // An open output mixer decodes too, so it is kept.
    if (mode_ != Mode::Closed) return true;
    if (OpenDecodeOnly()) return true;
    Log::Warning("Sound clips cannot be decoded: " + lastError_);
    return false;
}

void AudioDevice::Close() {
    if (mode_ != Mode::Closed) {
        Mix_HaltChannel(-1);
        // Chunks are freed while the mixer is still open; clips decode again when next played.
        AudioClip::ReleaseAllChunks();
        Mix_CloseAudio();
    }
    if (sdlAudioInited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInited_ = false;
    mode_ = Mode::Closed;
}

int AudioDevice::BytesPerSecond() {
    return frequency_ * FrameBytes();
}

int AudioDevice::FrameBytes() {
    return channels_ * sampleBytes_;
}

}  // namespace engine
