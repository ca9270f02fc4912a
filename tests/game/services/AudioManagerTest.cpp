/*
 * Runs the audio manager frame by frame on silent clips and checks its music queue, the fades
 * between tracks and the effects channel. PlayMusic puts a request in the queue, and later frames
 * take requests out one at a time, fade the old track out, switch the clip and fade the new one
 * in. So a test has to run frames, through Frames or Settle, before a request shows any effect.
 * Voice numbers tell whether a sound went on playing or was started again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/AppPaths.h"
#include "game/services/AudioManager.h"
#include "tests/game/kits/KitFixture.h"

namespace {

using brimful::AudioManager;
using Clip = AudioManager::Clip;

class AudioManagerTest : public kittest::KitFixture {
protected:
    // The fixture keeps the pointer that Instance gives and does not delete it.
    AudioManagerTest() : audio_(AudioManager::Instance()) {}

    // Runs frames until no track change runs and nothing waits (at most limit frames); returns the count.
    int Settle(int limit = 200) {
        int n = 0;
        // Both conditions are needed: a request can wait in the queue while no change runs yet,
        // and the last change still runs after the queue is empty. The limit keeps a change that
        // fails to end from hanging the test.
        while ((audio_->IsMusicTransitioning() || !audio_->MusicQueue().empty()) && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    Clip a_ = engine::AudioClip::Silent("a", 30.0f);
    Clip b_ = engine::AudioClip::Silent("b", 30.0f);
    Clip c_ = engine::AudioClip::Silent("c", 30.0f);
    AudioManager* audio_;
};

TEST_F(AudioManagerTest, FirstTrackStartsWithoutAFadeOutAndLoops) {
    audio_->PlayMusic(a_);
    EXPECT_EQ(audio_->MusicQueue().size(), 1u);
    // The request is queued but not current until frames have run.
    EXPECT_EQ(audio_->CurrentMusic(), nullptr);
    Settle();
    EXPECT_EQ(audio_->CurrentMusic(), a_);
    EXPECT_EQ(audio_->MusicSource()->clip, a_);
    EXPECT_TRUE(audio_->MusicSource()->loop);
    EXPECT_TRUE(audio_->MusicSource()->IsPlaying());
    EXPECT_FLOAT_EQ(audio_->MusicSource()->volume, 1.0f);
}

TEST_F(AudioManagerTest, FadesOutThenInAQuarterOfTheWayPerFrame) {
    audio_->PlayMusic(a_);
    Settle();
    audio_->PlayMusic(b_);
    std::vector<float> volumes;
    std::vector<Clip> clips;
    // The 40 frames are a bound on both fades together; a slower change would leave the last
    // volume short of 1.
    for (int i = 0; i < 40 && (audio_->IsMusicTransitioning() || !audio_->MusicQueue().empty()); ++i) {
        Frames(1);
        volumes.push_back(audio_->MusicSource()->volume);
        clips.push_back(audio_->MusicSource()->clip);
    }
    ASSERT_GE(volumes.size(), 3u);
    // Each frame goes a quarter of the remaining way to the target: 1 to 0.75, then 0.75 to
    // 0.5625. Such steps alone would get close to 0 or 1 without reaching it, so the last bit has
    // to be closed in one go.
    EXPECT_FLOAT_EQ(volumes[0], 0.75f);
    EXPECT_FLOAT_EQ(volumes[1], 0.5625f);
    // The old track plays until the volume has come down to 0; the new one rises from there to 1.
    size_t zero = 0;
    // Finds the first frame that shows the new clip. The old volume reaches 0, the clip is
    // switched and the first step up is taken within that one frame, so a 0 is not seen in the
    // list.
    while (zero < volumes.size() && clips[zero] == a_)
        ++zero;
    ASSERT_LT(zero, volumes.size());
    EXPECT_FLOAT_EQ(volumes[zero], 0.25f);  // 0, then the first step up
    for (size_t i = 1; i < zero; ++i)
        EXPECT_LT(volumes[i], volumes[i - 1]);
    // A strict rise up to the last entry also means that the change ends in the frame that reaches
    // full volume, with no idle frame after it.
    for (size_t i = zero + 1; i < volumes.size(); ++i)
        EXPECT_GT(volumes[i], volumes[i - 1]);
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
    EXPECT_EQ(audio_->CurrentMusic(), b_);
}

TEST_F(AudioManagerTest, RequestingTheCurrentTrackDoesNothing) {
    audio_->PlayMusic(a_);
    Settle();
    int voice = audio_->MusicSource()->MainVoice();
    audio_->PlayMusic(a_);
    EXPECT_TRUE(audio_->MusicQueue().empty());
    Frames(5);
    // The same voice number shows that the track was not started over.
    EXPECT_EQ(audio_->MusicSource()->MainVoice(), voice);
}

// A request is compared with the current track and not with those already waiting, so both
// requests for b get in while a is still current.
TEST_F(AudioManagerTest, ANewTrackRequestedTwiceIsQueuedTwiceAndTheSecondChangeEndsAtOnce) {
    audio_->PlayMusic(a_);
    Settle();
    audio_->PlayMusic(b_);
    audio_->PlayMusic(b_);
    EXPECT_EQ(audio_->MusicQueue().size(), 2u);
    // Until b is current only the first request is taken.
    while (audio_->CurrentMusic() != b_) {
        Frames(1);
        // The frame count includes the frames Settle ran, so the bound covers the test so far and
        // not just this loop.
        ASSERT_LT(engine::Time::FrameCount(), 200);
    }
    EXPECT_EQ(audio_->MusicQueue().size(), 1u);
    int voice = audio_->MusicSource()->MainVoice();
    // One frame takes the second request and finishes it, because b is current by now. The voice
    // and the full volume stay as they are, so there is no dip in the music.
    Frames(1);
    EXPECT_TRUE(audio_->MusicQueue().empty());
    EXPECT_FALSE(audio_->IsMusicTransitioning());
    EXPECT_EQ(audio_->MusicSource()->MainVoice(), voice);
    EXPECT_FLOAT_EQ(audio_->MusicSource()->volume, 1.0f);
}

TEST_F(AudioManagerTest, ARequestDuringAChangeStartsTheFrameAfterItFinished) {
    audio_->PlayMusic(a_);
    Settle();
    audio_->PlayMusic(b_);
    Frames(1);
    ASSERT_TRUE(audio_->IsMusicTransitioning());
    audio_->PlayMusic(c_);
    while (audio_->IsMusicTransitioning()) {
        // The waiting request has to stay in the queue in each frame of the running change, so b
        // completes its fade before c gets a turn.
        EXPECT_EQ(audio_->MusicQueue().size(), 1u);
        Frames(1);
        ASSERT_LT(engine::Time::FrameCount(), 200);
    }
    EXPECT_EQ(audio_->CurrentMusic(), b_);
    EXPECT_EQ(audio_->MusicQueue().size(), 1u);
    Frames(1);
    EXPECT_TRUE(audio_->MusicQueue().empty());
    EXPECT_TRUE(audio_->IsMusicTransitioning());
    Settle();
    EXPECT_EQ(audio_->CurrentMusic(), c_);
}

TEST_F(AudioManagerTest, StopMusicForgetsTheCurrentTrack) {
    audio_->PlayMusic(a_);
    Settle();
    audio_->StopMusic();
    EXPECT_EQ(audio_->CurrentMusic(), nullptr);
    EXPECT_FALSE(audio_->MusicSource()->IsPlaying());
    audio_->PlayMusic(a_);
    // The same request right after Settle would be ignored as the current track; StopMusic cleared
    // that, so it is queued and the track starts again.
    EXPECT_EQ(audio_->MusicQueue().size(), 1u);
    Settle();
    EXPECT_TRUE(audio_->MusicSource()->IsPlaying());
}

// Muting must not hold up the queue, or a track chosen while muted would be missing after
// unmuting. The effects channel has its own mute state.
TEST_F(AudioManagerTest, AMutedMusicChannelStillChangesTracks) {
    audio_->MuteMusic();
    audio_->PlayMusic(a_);
    Settle();
    EXPECT_EQ(audio_->CurrentMusic(), a_);
    EXPECT_TRUE(audio_->IsMusicMuted());
    EXPECT_FALSE(audio_->IsSFXMuted());
}

TEST_F(AudioManagerTest, EffectsOwnClipOrOneShotAndMutingSilencesBoth) {
    Clip click = engine::AudioClip::Silent("click", 5.0f);
    Clip pop = engine::AudioClip::Silent("pop", 5.0f);
    Clip splash = engine::AudioClip::Silent("splash", 5.0f);
    engine::AudioSource* sfx = audio_->SFXSource();

    // With true the clip becomes the channel's own and replaces the one before; with false, or
    // with a volume, it plays as a one-shot beside it. The 5 second clips outlast the few frames
    // run here.
    audio_->Play(click, true);
    int first = sfx->MainVoice();
    EXPECT_EQ(sfx->clip, click);
    // Another clip of the channel's own cuts the first.
    audio_->Play(pop, true);
    EXPECT_EQ(sfx->clip, pop);
    EXPECT_NE(sfx->MainVoice(), first);
    // The silent backend can be asked about a voice by its number; the cast throws if another
    // backend is in use.
    auto& voices = dynamic_cast<engine::SilentAudioBackend&>(engine::AudioSystem::Current().Voices());
    EXPECT_FALSE(voices.Alive(first));
    // One-shots lie over it.
    audio_->Play(splash, false);
    audio_->Play(splash, 0.5f);
    Frames(1);
    ASSERT_EQ(sfx->OneShotVoices().size(), 2u);
    EXPECT_TRUE(voices.Alive(sfx->MainVoice()));
    // One-shot voices are listed in the order played, so index 1 is the one started at half
    // volume.
    EXPECT_FLOAT_EQ(voices.VolumeOf(sfx->OneShotVoices()[1]), 0.5f);

    audio_->MuteSFX();
    Frames(1);
    EXPECT_TRUE(audio_->IsSFXMuted());
    EXPECT_FLOAT_EQ(voices.VolumeOf(sfx->MainVoice()), 0.0f);
    for (int v : sfx->OneShotVoices())
        EXPECT_FLOAT_EQ(voices.VolumeOf(v), 0.0f);
    audio_->UnmuteSFX();
    Frames(1);
    // Muting sets volumes to 0 and does not end the sound: the main voice is back at 1 without
    // another call to Play.
    EXPECT_FLOAT_EQ(voices.VolumeOf(sfx->MainVoice()), 1.0f);
}

}  // namespace

namespace {

// The sounds the build synthesises into its assets folder.
TEST_F(AudioManagerTest, TheShippedSoundsDecode) {
    engine::AppPaths::SetStreamingAssets("");
    std::filesystem::path dir =
        std::filesystem::path(engine::AppPaths::StreamingAssets()) / AudioManager::SoundsFolder;
    // The sound files come from a build step, so without them the test is skipped and does not
    // fail.
    if (!std::filesystem::exists(dir / "bgm.wav")) GTEST_SKIP() << "sounds not built yet: " << dir;
    Clip music = AudioManager::LoadSound(AudioManager::MusicName);
    Clip click = AudioManager::LoadSound(AudioManager::ClickName);
    ASSERT_TRUE(music->Loaded());
    ASSERT_TRUE(click->Loaded());
    // The bounds are loose, so the sounds may be tuned, but a swapped or cut-off file would fall
    // outside them.
    EXPECT_GT(music->Length(), 8.0f);
    EXPECT_LT(click->Length(), 0.2f);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

}  // namespace
