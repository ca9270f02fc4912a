#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/util/Singleton.h"

namespace brimful {

// The run-wide sound player: one music channel that changes tracks with a short fade (a quarter of the
// remaining way per frame), and one effect channel for short clips. Track requests wait in a queue and
// are started one at a time. Muting is a switch of a channel, independent of the fades.
class AudioManager : public Singleton<AudioManager> {
public:
    BRIMFUL_COMPONENT(AudioManager)

    using Clip = std::shared_ptr<engine::AudioClip>;

    // The folder of the game's sounds below the streaming-assets folder, and its two shipped sounds.
    static constexpr const char* SoundsFolder = "Sounds";
    static constexpr const char* MusicName = "bgm";
    static constexpr const char* ClickName = "click";
    // Loads StreamingAssets/Sounds/<name>.wav (a missing file gives an error line and a silent clip).
    static Clip LoadSound(std::string_view name);

    // Requests a track: nothing when it is the current one, else it joins the queue.
    void PlayMusic(const Clip& music);
    // Stops the music channel; no track is current after it.
    void StopMusic();
    // Plays an effect: uninterruptible makes it the effect channel's own clip (cutting the one that was
    // its own); otherwise it is played once over whatever plays, at volume scale 1.
    void Play(const Clip& clip, bool uninterruptible);
    // Plays an effect once over whatever plays, at the volume scale.
    void Play(const Clip& clip, float volumeScale);

    void MuteMusic();
    void UnmuteMusic();
    bool IsMusicMuted() const;
    void MuteSFX();
    void UnmuteSFX();
    bool IsSFXMuted() const;

    // The track the music channel has fully faded in (none at start and after StopMusic).
    const Clip& CurrentMusic() const { return currentMusic_; }
    bool IsMusicTransitioning() const { return isMusicTransitioning_; }
    // Requests not yet started.
    const std::deque<Clip>& MusicQueue() const { return musicQueue_; }
    engine::AudioSource* MusicSource() const { return audioSource_.Get(); }
    engine::AudioSource* SFXSource() const { return sfxAudioSource_.Get(); }

    void Awake() override;
    void Update() override;

private:
    engine::Routine ChangeMusic(Clip music);

    engine::Handle<engine::AudioSource> audioSource_;
    engine::Handle<engine::AudioSource> sfxAudioSource_;
    std::deque<Clip> musicQueue_;
    Clip currentMusic_;
    bool isMusicTransitioning_ = false;
};

}  // namespace brimful
