/*
 * Maps voice ids to mixer channels through arrays indexed by channel: the owning voice, its pause
 * flag and its clip. Ids count up from 1, and an entry stays after its sound ends until the
 * channel is stopped or reused, so an old id finds either no channel or one that is no longer
 * playing.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

int MixVolume(float volume) {
    // A NaN would pass through clamp and has no meaningful rounding, so anything not finite
    // becomes silence.
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Channels are halted before the members are destroyed, because clips_ may hold the last reference
// to a chunk still being played.
MixerAudioBackend::~MixerAudioBackend() {
    for (int ch = 0; ch < AudioDevice::kMixChannels; ++ch)
        if (owner_[ch] && AudioDevice::CurrentMode() != AudioDevice::Mode::Closed) Mix_HaltChannel(ch);
}

int MixerAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) {
    if (!clip) return 0;
    Mix_Chunk* chunk = clip->Chunk(pitch);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= AudioDevice::kMixChannels) return 0;  // every channel busy: the sound is dropped
    // The volume can only be set now: the channel isn't known until the mixer has picked one.
    Mix_Volume(ch, MixVolume(volume));
    int id = nextId_++;
    owner_[ch] = id;
    paused_[ch] = false;
    clips_[ch] = clip;
    return id;
}

int MixerAudioBackend::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < AudioDevice::kMixChannels; ++ch)
        if (owner_[ch] == voice) return ch;
    return -1;
}

void MixerAudioBackend::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[ch] = 0;
    clips_[ch].reset();
}

void MixerAudioBackend::SetPaused(int voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    paused_[ch] = paused;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool MixerAudioBackend::Alive(int voice) const {
    int ch = ChannelOf(voice);
    // A channel that finished is free for the mixer to reuse, so the owner entry alone is not enough.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::PauseAll(bool paused) {
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Voices their sources paused stay paused.
    for (int ch = 0; ch < AudioDevice::kMixChannels; ++ch)
        if (owner_[ch] && !paused_[ch]) Mix_Resume(ch);
}

}  // namespace engine
