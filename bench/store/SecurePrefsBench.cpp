// Cost of turning a store of 1000 keys into its save file and back (the save when the app goes to the
// background, the load at start): two layers of AES and Base64 over every entry.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/store/SecurePrefs.h"

namespace {

using brimful::SecurePrefs;

constexpr int kKeys = 1000;

// A store of kKeys entries of the kinds the game writes, with fixed bench keys.
void FillStore() {
    SecurePrefs::Init("bench-value-key!", "bench-file-key-of-32-bytes-long!");
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = "level_main_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                SecurePrefs::SetLong(key, 1000000LL + i);
                break;
            case 1:
                SecurePrefs::SetFloat(key, 0.25f * static_cast<float>(i));
                break;
            case 2:
                SecurePrefs::SetBool(key, i % 8 == 2);
                break;
            default:
                SecurePrefs::SetString(key, "cosmetic_glass_" + std::to_string(i));
                break;
        }
    }
}

void BM_SerializeStore(benchmark::State& state) {
    FillStore();
    size_t size = 0;
    for (auto _ : state) {
        auto bytes = SecurePrefs::Serialize();
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    SecurePrefs::Reset();
}
BENCHMARK(BM_SerializeStore)->Unit(benchmark::kMicrosecond);

void BM_DeserializeStore(benchmark::State& state) {
    FillStore();
    const std::vector<uint8_t> bytes = *SecurePrefs::Serialize();
    for (auto _ : state) {
        SecurePrefs::Deserialize(bytes);
        benchmark::DoNotOptimize(SecurePrefs::Count());
    }
    if (SecurePrefs::Count() != kKeys) state.SkipWithError("the store did not load whole");
    state.SetItemsProcessed(state.iterations() * kKeys);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    SecurePrefs::Reset();
}
BENCHMARK(BM_DeserializeStore)->Unit(benchmark::kMicrosecond);

// A save followed by a load, with a typed read of every key, as a full round trip.
void BM_StoreRoundTripWithReads(benchmark::State& state) {
    FillStore();
    for (auto _ : state) {
        auto bytes = SecurePrefs::Serialize();
        SecurePrefs::Deserialize(*bytes);
        int64_t sum = 0;
        for (int i = 0; i < kKeys; i += 4)
            sum += SecurePrefs::GetLong("level_main_" + std::to_string(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    SecurePrefs::Reset();
}
BENCHMARK(BM_StoreRoundTripWithReads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
