// Writes the game's sounds as 16-bit mono WAV files into the folder given on the command line:
//   bgm.wav   a gentle background track that loops without a seam (four bars, I-vi-IV-V)
//   click.wav a short, soft button click
//   coin_reward.wav  a bright rising chime, when coins start to fly
//   coin.wav  a small metallic tink, as each coin lands
//   dig.wav   a short crunchy scrape of a shovel in sand
//   melt.wav  a soft sizzle of ice melting under the torch
//   egg_tap.wav  light knocks on an eggshell, as the surprise egg shakes
//   egg_crack.wav  the shell breaking: a crackle of fragments over a soft thump, and a sparkle
//   result.wav  the fanfare of a won level: a rising arpeggio to a held major chord with a shimmer
//   wheel_tick.wav  the click of the prize wheel's pointer flicking over a stud, many a second at speed
// Everything is synthesised here from sine tones and a seeded noise, so the output is the same on every
// build and free to ship.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a tone into a looping buffer: sample positions past the end wrap to the start, so a note that
// rings over the loop point continues at the beginning and the loop has no seam.
void AddTone(std::vector<double>& buf, double startSec, double lengthSec, double hz, double gain,
             double attack, double decay, double second) {
    const size_t n = buf.size();
    const auto start = static_cast<size_t>(startSec * kRate);
    const auto count = static_cast<size_t>(lengthSec * kRate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        // A short fade at the very end so that no note stops with a click.
        double tail = lengthSec - t;
        if (tail < 0.05) env *= tail / 0.05;
        double phase = 2.0 * kPi * hz * t;
        double v = std::sin(phase) + second * std::sin(2.0 * phase);
        buf[(start + i) % n] += gain * env * v;
    }
}

void Normalize(std::vector<double>& buf, double peakTarget) {
    double peak = 0.0;
    for (double v : buf)
        peak = std::max(peak, std::abs(v));
    if (peak <= 0.0) return;
    for (double& v : buf)
        v *= peakTarget / peak;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& buf) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(buf.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double v : buf) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return static_cast<bool>(out);
}

std::vector<double> Music() {
    const double beat = 60.0 / 84.0;  // 84 beats per minute
    const int bars = 4;
    std::vector<double> buf(static_cast<size_t>(bars * 4 * beat * kRate), 0.0);
    // C, A minor, F, G: root (bass), then the chord tones used by the pad and the arpeggio.
    const int roots[bars] = {48, 45, 41, 43};
    const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // The arpeggio walks up and down the chord an octave higher, in eighth notes.
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < bars; ++bar) {
        double barStart = bar * 4 * beat;
        // A soft pad holds the chord for the whole bar, rising and falling slowly.
        for (int k = 0; k < 3; ++k)
            AddTone(buf, barStart, 4 * beat + 0.6, NoteHz(chords[bar][k]), 0.10, 0.8, 2.5, 0.0);
        // The bass on beats one and three.
        for (int b : {0, 2})
            AddTone(buf, barStart + b * beat, 2 * beat, NoteHz(roots[bar]), 0.30, 0.02, 0.6, 0.15);
        // Bell-like notes with a little second harmonic and a long ring.
        for (int e = 0; e < 8; ++e) {
            int note = chords[bar][pattern[e]] + 12;
            double gain = e % 2 == 0 ? 0.16 : 0.11;
            AddTone(buf, barStart + e * beat / 2, 1.6, NoteHz(note), gain, 0.005, 0.45, 0.2);
        }
    }
    Normalize(buf, 0.55);
    return buf;
}

std::vector<double> Click() {
    std::vector<double> buf(static_cast<size_t>(0.06 * kRate), 0.0);
    uint32_t seed = 12345;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        double noise = (static_cast<double>(seed >> 8) / 8388608.0) - 1.0;
        double tone = std::sin(2.0 * kPi * 1500.0 * t) * std::exp(-t / 0.012);
        double tick = noise * std::exp(-t / 0.002);
        double fadeIn = std::min(1.0, t / 0.0005);
        buf[i] = fadeIn * (0.8 * tone + 0.3 * tick);
    }
    Normalize(buf, 0.8);
    return buf;
}

// A few inharmonic partials that die away fast, like a struck coin: the ratios of a small metal disc.
void AddTink(std::vector<double>& buf, double startSec, double hz, double gain, double decay) {
    const double ratios[] = {1.0, 2.76, 5.4};
    const double gains[] = {1.0, 0.45, 0.2};
    const auto start = static_cast<size_t>(startSec * kRate);
    for (size_t i = start; i < buf.size(); ++i) {
        double t = static_cast<double>(i - start) / kRate;
        double fadeIn = std::min(1.0, t / 0.001);
        double v = 0.0;
        for (int k = 0; k < 3; ++k)
            v += gains[k] * std::sin(2.0 * kPi * hz * ratios[k] * t) * std::exp(-t * (k + 1) / decay);
        buf[i] += gain * fadeIn * v;
    }
}

std::vector<double> CoinReward() {
    std::vector<double> buf(static_cast<size_t>(0.5 * kRate), 0.0);
    // Two quick notes a fifth apart, then the octave, each a tink with a longer ring.
    AddTink(buf, 0.00, NoteHz(88), 0.6, 0.12);
    AddTink(buf, 0.07, NoteHz(95), 0.6, 0.14);
    AddTink(buf, 0.14, NoteHz(100), 0.7, 0.18);
    Normalize(buf, 0.7);
    return buf;
}

std::vector<double> Coin() {
    std::vector<double> buf(static_cast<size_t>(0.12 * kRate), 0.0);
    AddTink(buf, 0.0, NoteHz(96), 1.0, 0.035);
    Normalize(buf, 0.6);
    return buf;
}

// Seeded white noise in -1 .. 1, the same on every build.
struct Noise {
    uint32_t seed;
    double Next() {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<double>(seed >> 8) / 8388608.0) - 1.0;
    }
};

std::vector<double> Dig() {
    std::vector<double> buf(static_cast<size_t>(0.22 * kRate), 0.0);
    Noise noise{777};
    // Low-passed noise under a quick swell and fall, with a few grain clicks riding on it: sand sliding
    // off the blade.
    double low = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        low += 0.18 * (noise.Next() - low);
        double env = std::min(1.0, t / 0.02) * std::exp(-t / 0.07);
        double grain = noise.Next();
        double grains = std::abs(grain) > 0.985 ? grain * 0.6 : 0.0;
        buf[i] = env * (1.6 * low + grains);
    }
    Normalize(buf, 0.55);
    return buf;
}

std::vector<double> Melt() {
    std::vector<double> buf(static_cast<size_t>(0.35 * kRate), 0.0);
    Noise noise{4242};
    // High-passed noise (the hiss) that swells and fades, with sparse pops of boiling drops.
    double prev = 0.0, lowState = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double n = noise.Next();
        double high = n - prev;
        prev = n;
        lowState += 0.5 * (high - lowState);
        double env = std::min(1.0, t / 0.06) * std::exp(-t / 0.16);
        double pop = noise.Next();
        double pops = std::abs(pop) > 0.996 ? pop : 0.0;
        buf[i] = env * (0.5 * lowState + 0.8 * pops);
    }
    Normalize(buf, 0.4);
    return buf;
}

// A brass-like note: a few harmonics that swell in quickly and ring for its length.
void AddHorn(std::vector<double>& buf, double startSec, double lengthSec, double hz, double gain) {
    const auto start = static_cast<size_t>(startSec * kRate);
    const auto count = static_cast<size_t>(lengthSec * kRate);
    for (size_t i = 0; i < count && start + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.02) * std::exp(-t / (lengthSec * 0.6));
        double tail = lengthSec - t;
        if (tail < 0.06) env *= tail / 0.06;
        // A slight vibrato keeps a held note alive.
        double phase = 2.0 * kPi * hz * t + 0.004 * std::sin(2.0 * kPi * 5.5 * t) * hz;
        double v = std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase) +
                   0.12 * std::sin(4.0 * phase);
        buf[start + i] += gain * env * v;
    }
}

std::vector<double> Result() {
    std::vector<double> buf(static_cast<size_t>(1.8 * kRate), 0.0);
    // G, C, E, G rising, then the C major chord held, with the coin tinks sparkling over it.
    const int run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        AddHorn(buf, 0.09 * i, 0.22, NoteHz(run[i]), 0.30);
    for (int note : {72, 76, 79, 84})
        AddHorn(buf, 0.38, 1.35, NoteHz(note), 0.20);
    AddHorn(buf, 0.38, 1.35, NoteHz(48), 0.25);
    const int sparkle[] = {96, 100, 103, 108, 103, 108};
    for (int i = 0; i < 6; ++i)
        AddTink(buf, 0.42 + 0.07 * i, NoteHz(sparkle[i]), 0.10, 0.10);
    Normalize(buf, 0.75);
    return buf;
}

// A hollow knock: a low tone that dies in a few milliseconds, with a click of noise at its front.
void AddKnock(std::vector<double>& buf, double startSec, double hz, double gain, Noise& noise) {
    const auto start = static_cast<size_t>(startSec * kRate);
    const auto count = static_cast<size_t>(0.06 * kRate);
    for (size_t i = 0; i < count && start + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double body = std::sin(2.0 * kPi * hz * t) + 0.4 * std::sin(2.0 * kPi * hz * 2.7 * t);
        double click = t < 0.004 ? noise.Next() * (1.0 - t / 0.004) : 0.0;
        buf[start + i] += gain * (std::exp(-t / 0.012) * body + 0.8 * click);
    }
}

std::vector<double> EggTap() {
    std::vector<double> buf(static_cast<size_t>(0.5 * kRate), 0.0);
    Noise noise{1717};
    // Four knocks, one on each swing of the shake, each a little softer than the one before.
    const double at[] = {0.0, 0.085, 0.235, 0.35};
    for (int i = 0; i < 4; ++i)
        AddKnock(buf, at[i], 620.0 + 60.0 * (i % 2), 1.0 - 0.18 * i, noise);
    Normalize(buf, 0.6);
    return buf;
}

// A pointer's flick over a peg: a hard knock of filtered noise with a short woody tone under it, gone
// within a few hundredths of a second so that fast ticks stay apart.
std::vector<double> WheelTick() {
    std::vector<double> buf(static_cast<size_t>(0.045 * kRate), 0.0);
    Noise noise{9001};
    double low = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        low += 0.45 * (noise.Next() - low);
        double knock = low * std::exp(-t / 0.004);
        double body = std::sin(2.0 * kPi * 1150.0 * t) * std::exp(-t / 0.009) +
                      0.4 * std::sin(2.0 * kPi * 2300.0 * t) * std::exp(-t / 0.005);
        double fadeIn = std::min(1.0, t / 0.0004);
        // The last few milliseconds fade to silence, so that the cut does not click.
        double fadeOut = std::min(1.0, (0.045 - t) / 0.004);
        buf[i] = fadeIn * fadeOut * (1.2 * knock + 0.7 * body);
    }
    Normalize(buf, 0.6);
    return buf;
}

std::vector<double> EggCrack() {
    std::vector<double> buf(static_cast<size_t>(0.7 * kRate), 0.0);
    Noise noise{9090};
    // The break: a dozen short snaps of bright noise over the first tenth of a second, on a soft low
    // thump; then a small rising sparkle as the prizes come out.
    for (int k = 0; k < 12; ++k) {
        const auto start = static_cast<size_t>((0.008 * k + 0.003 * (k % 3)) * kRate);
        double prev = 0.0;
        const double gain = 1.0 - 0.06 * k;
        for (size_t i = 0; i < static_cast<size_t>(0.03 * kRate) && start + i < buf.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double n = noise.Next();
            double high = n - prev;
            prev = n;
            buf[start + i] += gain * std::exp(-t / 0.005) * high;
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(0.15 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        buf[i] += 0.7 * std::min(1.0, t / 0.005) * std::exp(-t / 0.04) * std::sin(2.0 * kPi * 140.0 * t);
    }
    const int sparkle[] = {91, 96, 100};
    for (int i = 0; i < 3; ++i)
        AddTink(buf, 0.2 + 0.07 * i, NoteHz(sparkle[i]), 0.25, 0.12);
    Normalize(buf, 0.7);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!WriteWav(dir / "bgm.wav", Music()) || !WriteWav(dir / "click.wav", Click()) ||
        !WriteWav(dir / "coin_reward.wav", CoinReward()) || !WriteWav(dir / "coin.wav", Coin()) ||
        !WriteWav(dir / "result.wav", Result()) || !WriteWav(dir / "dig.wav", Dig()) ||
        !WriteWav(dir / "melt.wav", Melt()) || !WriteWav(dir / "egg_tap.wav", EggTap()) ||
        !WriteWav(dir / "egg_crack.wav", EggCrack()) || !WriteWav(dir / "wheel_tick.wav", WheelTick())) {
        std::fprintf(stderr, "soundgen: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
