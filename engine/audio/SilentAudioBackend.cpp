#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

int SilentAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) {
    if (!clip || !std::isfinite(pitch) || pitch <= 0.0f) return 0;
    Voice v;
    v.remaining = clip->Length() / pitch;
    // A looping clip of no length would never end either; it plays (silently) until stopped.
    v.loop = loop;
    v.volume = volume;
    int id = nextId_++;
    voices_[id] = v;
    return id;
}

void SilentAudioBackend::SetPaused(int voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float SilentAudioBackend::VolumeOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

void SilentAudioBackend::Advance(double seconds) {
    if (allPaused_ || !(seconds > 0.0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused && !v.loop) v.remaining -= seconds;
        // A hair of tolerance so that a clip of exactly n frames ends on the n-th frame.
        if (!v.loop && v.remaining <= 1e-9)
            it = voices_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
