/*
 * Plays music and effects through two audio sources, one per channel. A music request only joins a
 * queue; the per-frame update takes one out when no change is running and starts a coroutine that
 * fades the old track out, swaps the clip and fades the new one in. The transition flag keeps two
 * such coroutines from driving the same volume, and a track becomes current only once its fade-in
 * ends. Effects skip the queue and go straight to their own source.
 */
#include "game/services/AudioManager.h"

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppPaths.h"

namespace brimful {
namespace {
engine::AudioSource* MakeSource(const char* name, engine::Transform* parent, bool loop) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    return source;
}
}  // namespace

AudioManager::Clip AudioManager::LoadSound(std::string_view name) {
    std::filesystem::path path = std::filesystem::path(engine::AppPaths::StreamingAssets()) / SoundsFolder;
    path /= std::string(name) + ".wav";
    return engine::AudioClip::Load(path.string());
}

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    // The base Awake can leave this object marked for destruction; it then gets no sources.
    if (gameObject()->IsDestroying()) return;
    if (!audioSource_) audioSource_ = MakeSource("Music", transform(), true);
    if (!sfxAudioSource_) sfxAudioSource_ = MakeSource("SFX", transform(), false);
}

void AudioManager::PlayMusic(const Clip& music) {
    // A track still waiting or fading in is not current yet, so this test lets it be queued again.
    if (!music || music == currentMusic_) return;
    musicQueue_.push_back(music);
}

void AudioManager::StopMusic() {
    if (engine::AudioSource* source = audioSource_.Get()) source->Stop();
    currentMusic_ = nullptr;
}

void AudioManager::Update() {
    if (musicQueue_.empty() || isMusicTransitioning_) return;
    Clip next = musicQueue_.front();
    musicQueue_.pop_front();
    StartCoroutine(ChangeMusic(std::move(next)));
}

engine::Routine AudioManager::ChangeMusic(Clip music) {
    // Compares again because the current track may have changed while this one waited in the
    // queue.
    if (isMusicTransitioning_ || music == currentMusic_) co_return;
    engine::AudioSource* source = audioSource_.Get();
    if (!source) co_return;
    isMusicTransitioning_ = true;
    // A quarter of the remaining way per frame, out and then in; the first track of a run fades in from
    // the channel's volume as it is.
    if (currentMusic_) {
        // Each frame keeps three quarters of the volume, so it would only creep towards zero; the
        // loop ends at 0.1 and the rest is cut. From 1.0 that takes nine steps: 0.75, 0.5625 and
        // so on down to about 0.075.
        while (source->volume > 0.1f) {
            source->volume -= 0.25f * source->volume;
            co_await engine::Wait::NextFrame();
        }
        source->volume = 0.0f;
    }
    source->clip = music;
    source->Play();
    // The mirror of the fade-out: from 0 the volume passes 0.9 on the ninth step, then is set to
    // exactly 1.
    while (source->volume < 0.9f) {
        source->volume += (1.0f - source->volume) * 0.25f;
        co_await engine::Wait::NextFrame();
    }
    source->volume = 1.0f;
    currentMusic_ = music;
    isMusicTransitioning_ = false;
}

void AudioManager::Play(const Clip& clip, bool uninterruptible) {
    engine::AudioSource* sfx = sfxAudioSource_.Get();
    if (!clip || !sfx) return;
    if (uninterruptible) {
        sfx->clip = clip;
        sfx->Play();
    } else {
        sfx->PlayOneShot(clip, 1.0f);
    }
}

void AudioManager::Play(const Clip& clip, float volumeScale) {
    engine::AudioSource* sfx = sfxAudioSource_.Get();
    if (!clip || !sfx) return;
    sfx->PlayOneShot(clip, volumeScale);
}

void AudioManager::MuteMusic() {
    if (engine::AudioSource* s = audioSource_.Get()) s->mute = true;
}
void AudioManager::UnmuteMusic() {
    if (engine::AudioSource* s = audioSource_.Get()) s->mute = false;
}
bool AudioManager::IsMusicMuted() const {
    engine::AudioSource* s = audioSource_.Get();
    return s && s->mute;
}
void AudioManager::MuteSFX() {
    if (engine::AudioSource* s = sfxAudioSource_.Get()) s->mute = true;
}
void AudioManager::UnmuteSFX() {
    if (engine::AudioSource* s = sfxAudioSource_.Get()) s->mute = false;
}
bool AudioManager::IsSFXMuted() const {
    engine::AudioSource* s = sfxAudioSource_.Get();
    return s && s->mute;
}

}  // namespace brimful
