/*
 * Checks clip loading, playback timing, volume and pausing by running engine frames against the
 * silent backend. The suite setup writes three small files to a temporary directory; each test
 * loads what it needs from there, starts a source and counts frames until IsPlaying turns false.
 * Durations are therefore measured in engine frames of 0.02 s, not in real time. Clips are cached
 * by path, so the cache is emptied after every test.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace fs = std::filesystem;

// Writes a 16-bit mono PCM WAV file of the given length with a quiet tone.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
    // The product is cut to whole samples: 0.5 s at 22050 Hz gives 11025.
    auto samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts the bytes after this field: 36 for the remaining headers plus two per
    // sample, so 11025 samples give 22086.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: one channel of two bytes, so 22050 Hz gives 44100. The next two fields
    // must agree with it.
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 50) < 25 ? 800 : -800));
}

class AudioTest : public enginetest::EngineTest {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that overlap from sharing a directory, which the first to
        // finish would delete.
        dir_ = fs::temp_directory_path() / ("brimful_audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WriteWav(dir_ / "half.wav", 0.5);
        WriteWav(dir_ / "tenth.wav", 0.1);
        // The file exists and begins like a WAV, so loading gets past the file check and fails in
        // decoding.
        std::ofstream(dir_ / "broken.wav") << "RIFF not really a sound";
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void TearDown() override { AudioClip::ClearCache(); }

    static std::string File(const char* name) { return (dir_ / name).string(); }
    AudioSource* MakeSource() {
        auto* go = GameObject::Create("speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    engine::SilentAudioBackend& Silent() {
        // A cast to a reference throws when another backend is running, so the test fails instead
        // of reading a wrong object.
        return dynamic_cast<engine::SilentAudioBackend&>(AudioSystem::Current().Voices());
    }
    // Frames until the source stops playing (at most limit).
    int FramesWhilePlaying(AudioSource* s, int limit = 200) {
        int n = 0;
        // The limit ends the loop for a source that never stops; a result equal to limit means it
        // was still playing or ended just then.
        while (s->IsPlaying() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    static inline fs::path dir_;
};

TEST_F(AudioTest, ClipKnowsItsLengthAndIsSharedByPath) {
    auto clip = AudioClip::Load(File("half.wav"));
    ASSERT_TRUE(clip->Loaded());
    EXPECT_EQ(clip->Name(), "half");
    EXPECT_NEAR(clip->Length(), 0.5, 0.002);
    EXPECT_EQ(AudioClip::Load(File("half.wav")), clip);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(AudioTest, MissingOrDamagedFileGivesErrorAndSilentClip) {
    auto missing = AudioClip::Load(File("nope.ogg"));
    EXPECT_TRUE(log_.HasError("Sound file not found: " + File("nope.ogg")));
    // A failed load still returns a clip object, so callers can use it without a null check.
    EXPECT_FALSE(missing->Loaded());
    EXPECT_EQ(missing->Length(), 0.0f);
    auto broken = AudioClip::Load(File("broken.wav"));
    EXPECT_FALSE(broken->Loaded());
    EXPECT_TRUE(log_.Contains("Sound file could not be decoded: " + File("broken.wav")));
    // Playing a silent clip is harmless and ends at once.
    auto* s = MakeSource();
    s->clip = missing;
    s->Play();
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, SilentBackendPlaysForTheClipLengthOverPitch) {
    struct Case {
        float pitch;
        int frames;  // 0.02 s each
    };
    // Frames are length / pitch / 0.02: at pitch 2 that is 0.5 / 2 / 0.02 = 12.5, hence 13 with a
    // tolerance of one.
    for (Case c : {Case{1.0f, 25}, Case{2.0f, 13}, Case{0.5f, 50}}) {
        auto* s = MakeSource();
        s->clip = AudioClip::Load(File("half.wav"));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_NEAR(FramesWhilePlaying(s), c.frames, 1) << "pitch " << c.pitch;
    }
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndPlayStartsOver) {
    auto* s = MakeSource();
    s->clip = AudioClip::Load(File("tenth.wav"));
    s->loop = true;
    s->Play();
    // 100 frames are 2 s, twenty times the length of the clip.
    Frames(100);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    s->loop = false;
    s->clip = AudioClip::Load(File("half.wav"));
    s->Play();
    Frames(20);
    s->Play();  // from the start again: a full 25 frames more
    // Without the restart only about 5 of the 25 frames would be left.
    EXPECT_NEAR(FramesWhilePlaying(s), 25, 1);
}

TEST_F(AudioTest, OneShotsPlayOverTheMainClipAndStopWithIt) {
    auto* s = MakeSource();
    s->clip = AudioClip::Load(File("tenth.wav"));
    s->Play();
    s->PlayOneShot(AudioClip::Load(File("half.wav")), 0.5f);
    s->PlayOneShot(AudioClip::Load(File("tenth.wav")));
    Frames(10);
    // The main clip has ended; the long one-shot still sounds.
    EXPECT_TRUE(s->IsPlaying());
    // The half-second one-shot lasts 25 frames, of which 10 have passed.
    EXPECT_NEAR(FramesWhilePlaying(s), 15, 1);

    s->PlayOneShot(AudioClip::Load(File("half.wav")));
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, MuteSilencesMainClipAndOneShotsWhileTimeRuns) {
    auto* s = MakeSource();
    s->clip = AudioClip::Load(File("half.wav"));
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(AudioClip::Load(File("half.wav")), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Silent().VolumeOf(s->MainVoice()), 0.8f);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(Silent().VolumeOf(s->OneShotVoices().at(0)), 0.4f);
    s->mute = true;
    Frames(1);
    EXPECT_EQ(Silent().VolumeOf(s->MainVoice()), 0.0f);
    EXPECT_EQ(Silent().VolumeOf(s->OneShotVoices().at(0)), 0.0f);
    // Muted sound keeps its time: it ends when it would have been heard to end.
    EXPECT_TRUE(s->IsPlaying());
    // Two of the 25 frames have run, one of them muted.
    EXPECT_NEAR(FramesWhilePlaying(s), 23, 1);
}

TEST_F(AudioTest, PauseHoldsTimeAndDisableStops) {
    auto* s = MakeSource();
    s->clip = AudioClip::Load(File("half.wav"));
    s->Play();
    Frames(10);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    Frames(100);
    s->UnPause();
    // Only the 10 frames before the pause count; the 100 paused ones use up nothing.
    EXPECT_NEAR(FramesWhilePlaying(s), 15, 1);

    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndAppPause) {
    auto* go = GameObject::Create("music");
    // The object stays inactive until the clip is set; otherwise the source would wake inside
    // AddComponent with nothing to play.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Load(File("half.wav"));
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    AudioSystem::Current().SetPaused(true);
    Frames(100);
    AudioSystem::Current().SetPaused(false);
    // All 25 frames are still to come, so the 100 frames under the system's pause took no playing
    // time.
    EXPECT_NEAR(FramesWhilePlaying(s), 25, 1);
}

}  // namespace

namespace {

TEST_F(AudioTest, PitchedChunksAreResampledOncePerPitch) {
    auto clip = AudioClip::Load(File("half.wav"));
    Mix_Chunk* base = clip->Chunk(1.0f);
    ASSERT_NE(base, nullptr);
    Mix_Chunk* fast = clip->Chunk(2.0f);
    ASSERT_NE(fast, nullptr);
    // Twice the pitch plays in half the time, so the resampled chunk has about half the bytes.
    EXPECT_NEAR(static_cast<double>(fast->alen) / base->alen, 0.5, 0.01);
    // Pitches this close share one chunk, so a slightly varying pitch does not resample every
    // time.
    EXPECT_EQ(clip->Chunk(2.001f), fast);
    EXPECT_EQ(clip->Chunk(0.0f), nullptr);
}

}  // namespace
