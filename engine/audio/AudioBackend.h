#pragma once

#include <memory>

namespace engine {

class AudioClip;

// Where the sources' voices sound. A voice is one playing of one clip; the backend says when it has
// ended. Voice ids are positive and never reused.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A short name for the log ("mixer", "silent").
    virtual const char* Name() const = 0;
    // Starts the clip at the pitch; returns the voice, or 0 when nothing started.
    virtual int Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // Volume 0..1.
    virtual void SetVolume(int voice, float volume) = 0;
    // Whether the voice has not ended yet (paused voices have not ended).
    virtual bool Alive(int voice) const = 0;
    // Moves the voices on by real seconds of play (the silent backend keeps time this way).
    virtual void Advance(double /*seconds*/) {}
    // Holds or resumes every voice (the app went to the background).
    virtual void PauseAll(bool paused) = 0;
};

}  // namespace engine
