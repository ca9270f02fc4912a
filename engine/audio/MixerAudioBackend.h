#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// Voices heard through SDL2_mixer: each voice takes a free mixer channel. Pitch is played by a chunk
// resampled once per pitch (see AudioClip::Chunk).
class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override;
    const char* Name() const override { return "mixer"; }
    int Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool Alive(int voice) const override;
    void PauseAll(bool paused) override;

private:
    // The channel a live voice plays on, or -1.
    int ChannelOf(int voice) const;

    std::array<int, AudioDevice::kMixChannels> owner_{};    // voice playing on each channel (0: none)
    std::array<bool, AudioDevice::kMixChannels> paused_{};  // paused by its source
    std::array<std::shared_ptr<AudioClip>, AudioDevice::kMixChannels> clips_;  // keeps chunks alive
    int nextId_ = 1;
};

}  // namespace engine
