/*
 * Plays one main clip and any number of overlapping one-shots, keeping only the backend's voice
 * ids, with 0 for no main voice. A source registers with the sound system on its first Play or
 * PlayOneShot and stays registered until it is destroyed. The paused flag covers all its voices
 * together. Sync carries volume changes to the running voices and forgets those that have ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// The engine's sound system, made on first use (starting a clip).
AudioSystem* Sound() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->System<AudioSystem>() : nullptr;
}

// The sound system if there is one; never makes one (stopping, queries, teardown).
AudioSystem* Existing() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

}  // namespace

float AudioSource::EffectiveVolume() const {
    // NaN is caught here because clamp would let it through; a volume of 1.5 gives 1.
    if (mute || !std::isfinite(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioSystem* sys = Sound();
    if (!sys) return;
    if (!registered_) {
        sys->Register(this);
        registered_ = true;
    }
    AudioBackend& voices = sys->Voices();
    // A second Play restarts the clip instead of layering it; one-shots keep sounding.
    if (mainVoice_) voices.Stop(mainVoice_);
    mainVoice_ = 0;
    if (paused_) {
        // Play starts over: one-shots held by Pause go on as well.
        for (auto& s : oneShots_)
            voices.SetPaused(s.voice, false);
        paused_ = false;
    }
    if (clip) mainVoice_ = voices.Start(clip, pitch, loop, EffectiveVolume());
}

void AudioSource::Stop() {
    // An unregistered source has never started a voice, so only the fields need clearing.
    AudioSystem* sys = registered_ ? Existing() : nullptr;
    if (sys && registered_) {
        AudioBackend& voices = sys->Voices();
        if (mainVoice_) voices.Stop(mainVoice_);
        for (auto& s : oneShots_)
            voices.Stop(s.voice);
    }
    mainVoice_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    AudioSystem* sys = registered_ ? Existing() : nullptr;
    if (!sys || !registered_ || paused_) return;
    AudioBackend& voices = sys->Voices();
    if (mainVoice_) voices.SetPaused(mainVoice_, true);
    for (auto& s : oneShots_)
        voices.SetPaused(s.voice, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioSystem* sys = registered_ ? Existing() : nullptr;
    if (!sys || !registered_ || !paused_) return;
    AudioBackend& voices = sys->Voices();
    if (mainVoice_) voices.SetPaused(mainVoice_, false);
    for (auto& s : oneShots_)
        voices.SetPaused(s.voice, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioSystem* sys = Sound();
    if (!sys || !oneShot) return;
    if (!registered_) {
        sys->Register(this);
        registered_ = true;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    // The pitch is fixed at the start, while the scale is kept so that Sync can reapply it: volume
    // 0.5 with scale 0.4 sounds at 0.2.
    int voice = sys->Voices().Start(oneShot, pitch, false, EffectiveVolume() * volumeScale);
    if (voice) {
        // A one-shot started on a paused source waits with the others for UnPause or Play.
        if (paused_) sys->Voices().SetPaused(voice, true);
        oneShots_.push_back({voice, volumeScale});
    }
}

bool AudioSource::IsPlaying() const {
    AudioSystem* sys = registered_ ? Existing() : nullptr;
    // A paused source counts as not playing, though its voices are still alive.
    if (!sys || !registered_ || paused_) return false;
    AudioBackend& voices = sys->Voices();
    if (mainVoice_ && voices.Alive(mainVoice_)) return true;
    for (auto& s : oneShots_)
        if (voices.Alive(s.voice)) return true;
    return false;
}

void AudioSource::Sync() {
    AudioSystem* sys = registered_ ? Existing() : nullptr;
    if (!sys) return;
    AudioBackend& voices = sys->Voices();
    float v = EffectiveVolume();
    if (mainVoice_) {
        if (voices.Alive(mainVoice_))
            voices.SetVolume(mainVoice_, v);
        else
            mainVoice_ = 0;
    }
    // Ended voices go first, so volumes are set only on live ones.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !voices.Alive(s.voice); });
    for (auto& s : oneShots_)
        voices.SetVolume(s.voice, v * s.scale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Stop needs registered_ still set to reach the voices, so it runs before the source
    // unregisters. Unregistering takes back the raw pointer given to the system.
    Stop();
    if (registered_)
        if (AudioSystem* sys = Existing()) sys->Unregister(this);
    registered_ = false;
}

}  // namespace engine
