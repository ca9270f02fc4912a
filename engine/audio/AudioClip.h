#pragma once

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound loaded from a WAV or OGG file. A file that is missing or cannot be decoded gives an error line
// and a silent clip of length 0, so play goes on. Decoded samples live in the process-wide mixer (see
// AudioDevice); a clip decodes again by itself after the mixer was reopened.
class AudioClip {
public:
    // Loads a clip; clips are shared by path, so loading the same path twice gives the same clip.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip with no sound and the given length (placeholders, tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, float lengthSeconds = 0.0f);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension ("click").
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // Length in seconds at pitch 1.
    float Length() const { return length_; }
    // Whether the file was decoded (false for a silent clip).
    bool Loaded() const { return loaded_; }

    // The mixer chunk for the pitch (resampled and cached per pitch), or nullptr when the clip is
    // silent or the mixer is closed. Pitch is quantised to hundredths.
    Mix_Chunk* Chunk(float pitch);

    // Frees the decoded chunks of every clip (the mixer is about to close).
    static void ReleaseAllChunks();
    // Forgets the shared clips by path (tests).
    static void ClearCache();

private:
    AudioClip() = default;
    bool Decode();
    void FreeChunks();

    std::string path_;
    std::string name_;
    float length_ = 0.0f;
    bool loaded_ = false;
    Mix_Chunk* base_ = nullptr;
    std::map<int, Mix_Chunk*> pitched_;  // by pitch in hundredths
};

}  // namespace engine
