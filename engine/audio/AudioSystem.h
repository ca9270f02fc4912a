#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;

// The engine's sound: owns the backend the sources play through and, once per frame, moves the silent
// backend's time on and pushes the sources' volumes to their voices. Made with Backend::Device, it tries
// the audio output and falls back to the silent backend (one info line, never an error); the default
// (tests, tools, headless runs) is the silent backend.
class AudioSystem : public EngineSystem {
public:
    enum class Backend { Silent, Device };

    AudioSystem() : AudioSystem(Backend::Silent) {}
    explicit AudioSystem(Backend wanted);
    ~AudioSystem() override;

    // The current engine's sound system (made on first use, silent).
    static AudioSystem& Current();

    void FrameBegin() override;
    void FrameEnd() override;

    AudioBackend& Voices() { return *backend_; }
    // Whether sources are heard (false for the silent backend).
    bool Audible() const { return audible_; }
    // Holds or resumes all sound (the app went to the background or came back).
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Used by AudioSource.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    bool audible_ = false;
    bool paused_ = false;
};

}  // namespace engine
