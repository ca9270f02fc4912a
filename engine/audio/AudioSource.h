#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on its object: a main clip (Play, Stop, Pause, looping) and one-shots laid over it.
// Volume and mute may be changed at any time and reach the sounding voices by the end of the frame;
// pitch and loop are taken when a clip starts. Disabling the source stops it.
class AudioSource : public Component {
public:
    BRIMFUL_COMPONENT(AudioSource)

    // The main clip.
    std::shared_ptr<AudioClip> clip;
    // 0..1.
    float volume = 1.0f;
    // Playback speed and pitch together (1 is as recorded; above 0).
    float pitch = 1.0f;
    // Silences the main clip and the one-shots; they keep running.
    bool mute = false;
    bool loop = false;
    // Play the main clip when the source becomes enabled.
    bool playOnAwake = true;

    // Plays the main clip from its start (a playing or paused main clip starts over).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds the main clip and the one-shots where they are; Play starts over, UnPause goes on.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Whether the main clip or a one-shot is sounding (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // The backend voices of the main clip (0 when none) and of the one-shots (tests, debugging).
    int MainVoice() const { return mainVoice_; }
    std::vector<int> OneShotVoices() const {
        std::vector<int> v;
        for (auto& s : oneShots_)
            v.push_back(s.voice);
        return v;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        int voice;
        float scale;
    };
    // The volume the voices get now.
    float EffectiveVolume() const;
    // Pushes volume and mute to the voices and forgets ended one-shots.
    void Sync();

    int mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    bool registered_ = false;
};

}  // namespace engine
