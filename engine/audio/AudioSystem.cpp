/*
 * Picks one backend at construction and keeps it, then drives it from the engine's frame: time
 * moves on at the start of a frame, and volumes are pushed at the end, after the game's hooks have
 * had their chance to change them. Sources are held as raw pointers, so a source must unregister
 * before it is freed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(Backend wanted) {
    if (wanted == Backend::Device) {
        if (AudioDevice::CurrentMode() == AudioDevice::Mode::Output || AudioDevice::OpenOutput()) {
            backend_ = std::make_unique<MixerAudioBackend>();
            audible_ = true;
            return;
        }
        Log::Info("No audio device (" + AudioDevice::LastError() + "): sound plays silently");
    }
    backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Sources outlive the system only while the engine tears down; they must not reach back.
    for (AudioSource* s : sources_)
        s->registered_ = false;
}

AudioSystem& AudioSystem::Current() {
    return Engine::Current().System<AudioSystem>();
}

void AudioSystem::FrameBegin() {
    // Sound runs in real time, whatever the game's time scale.
    if (!paused_) backend_->Advance(Time::UnscaledDeltaTime());
}

void AudioSystem::FrameEnd() {
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->Sync();
}

void AudioSystem::SetPaused(bool paused) {
    // A repeated call stops here, so the backend is told only of changes.
    if (paused == paused_) return;
    paused_ = paused;
    backend_->PauseAll(paused);
}

// Registering the same source twice leaves one entry, so it is synced once a frame.
void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace engine
