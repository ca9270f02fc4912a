#pragma once

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Voices that make no sound but keep the same time as heard ones: a voice lives for its clip's length
// divided by its pitch (for ever when looping), counted in the real time the engine advances it by.
// Used when no audio device opens, and in tests, where frames have exact lengths.
class SilentAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    int Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) override;
    void Stop(int voice) override { voices_.erase(voice); }
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool Alive(int voice) const override { return voices_.count(voice) > 0; }
    void Advance(double seconds) override;
    void PauseAll(bool paused) override { allPaused_ = paused; }

    // The volume a voice was last given (tests), or -1 for an ended voice.
    float VolumeOf(int voice) const;

private:
    struct Voice {
        double remaining = 0.0;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
