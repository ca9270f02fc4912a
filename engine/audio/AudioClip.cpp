#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Every clip alive, so the mixer can free their chunks before it closes.
std::set<AudioClip*>& LiveClips() {
    static std::set<AudioClip*> clips;
    return clips;
}

// Clips shared by path. Weak, so an unused clip frees its samples.
std::unordered_map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

// A chunk owning an SDL-allocated copy of the bytes (Mix_FreeChunk frees them).
Mix_Chunk* MakeChunk(Uint8* bytes, Uint32 length) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(bytes);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = bytes;
    chunk->alen = length;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// The chunk resampled so that played at the mixer's rate it sounds at the given pitch: the samples are
// taken as if recorded at rate × pitch and converted back to the mixer's rate (SDL's converter works on
// the whole buffer, so the result keeps the full length: base length ÷ pitch).
Mix_Chunk* Resample(const Mix_Chunk* base, float pitch) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    int fromRate = std::max(1, static_cast<int>(std::lround(freq * pitch)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), fromRate, format,
                          static_cast<Uint8>(channels), freq) < 0)
        return nullptr;
    cvt.len = static_cast<int>(base->alen);
    auto* bytes = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * std::max(cvt.len_mult, 1)));
    if (!bytes) return nullptr;
    SDL_memcpy(bytes, base->abuf, base->alen);
    cvt.buf = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(bytes);
        return nullptr;
    }
    int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    int length = cvt.needed ? cvt.len_cvt : cvt.len;
    length -= length % std::max(frameBytes, 1);
    return MakeChunk(bytes, static_cast<Uint32>(std::max(length, 0)));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->name_ = std::filesystem::path(path).stem().string();
    if (!std::filesystem::exists(path)) {
        Log::Error("Sound file not found: " + path);
    } else if (!clip->Decode()) {
        Log::Error("Sound file could not be decoded: " + path + " (" + Mix_GetError() + ")");
    }
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = std::max(0.0f, lengthSeconds);
    return clip;
}

AudioClip::~AudioClip() {
    FreeChunks();
    LiveClips().erase(this);
}

bool AudioClip::Decode() {
    if (!AudioDevice::EnsureDecoder()) return false;
    base_ = Mix_LoadWAV(path_.c_str());
    if (!base_) return false;
    LiveClips().insert(this);
    loaded_ = true;
    length_ = static_cast<float>(static_cast<double>(base_->alen) / AudioDevice::BytesPerSecond());
    return true;
}

Mix_Chunk* AudioClip::Chunk(float pitch) {
    if (!loaded_ || AudioDevice::CurrentMode() == AudioDevice::Mode::Closed) return nullptr;
    if (!base_ && !(base_ = Mix_LoadWAV(path_.c_str()))) return nullptr;
    if (!std::isfinite(pitch) || pitch <= 0.0f) return nullptr;
    int key = static_cast<int>(std::lround(pitch * 100.0f));
    if (key == 100 || key == 0) return base_;
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    Mix_Chunk* chunk = Resample(base_, key / 100.0f);
    if (chunk) pitched_[key] = chunk;
    return chunk ? chunk : base_;
}

void AudioClip::FreeChunks() {
    for (auto& [key, chunk] : pitched_)
        Mix_FreeChunk(chunk);
    pitched_.clear();
    if (base_) Mix_FreeChunk(base_);
    base_ = nullptr;
}

void AudioClip::ReleaseAllChunks() {
    for (AudioClip* clip : LiveClips())
        clip->FreeChunks();
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
