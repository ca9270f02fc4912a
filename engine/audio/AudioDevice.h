#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

// The process-wide sound mixer (SDL2_mixer). It is opened in one of two ways: on the platform's audio
// output, so that sources are heard, or on SDL's "dummy" driver only to decode clips, so that a run with
// no sound device (headless, CI) still knows every clip's length. The audio driver is always chosen
// here, never taken from the environment.
class AudioDevice {
public:
    enum class Mode { Closed, Output, DecodeOnly };

    // Samples per second, sample format and channel count that clips are decoded to.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kMixChannels = 32;

    // Opens the mixer on the platform's default audio output. False (and the mixer left closed) when
    // no device opens; the reason is in LastError().
    static bool OpenOutput();
    // Opens the mixer for decoding only (SDL's dummy driver). False when even that fails.
    static bool OpenDecodeOnly();
    // Makes sure clips can be decoded: opens for decoding when closed.
    static bool EnsureDecoder();
    // Frees every decoded chunk (clips decode again on next use) and closes the mixer.
    static void Close();

    static Mode CurrentMode() { return mode_; }
    static const std::string& LastError() { return lastError_; }
    // Bytes per second of decoded audio in the mixer's format.
    static int BytesPerSecond();
    // Bytes of one sample frame (all channels).
    static int FrameBytes();

private:
    static bool Open(const char* driver, Mode mode);

    static inline Mode mode_ = Mode::Closed;
    static inline std::string lastError_;
    static inline int frequency_ = kFrequency;
    static inline int channels_ = kChannels;
    static inline int sampleBytes_ = 2;
    static inline bool sdlAudioInited_ = false;
};

}  // namespace engine
