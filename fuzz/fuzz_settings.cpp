// The settings files that ship beside the assets and that the environment can replace: the first byte
// chooses the file (the store's keys, the services', the ads'), the rest is its text.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzWorld.h"
#include "game/kits/AdSettings.h"
#include "game/services/VogSettings.h"
#include "game/store/SecurePrefsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzworld::QuietLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    static const auto file = fuzzworld::ScratchDir() / "settings.json";
    fuzzworld::WriteFile(file, std::span<const uint8_t>(data + 1, size - 1));
    switch (data[0] % 3) {
        case 0: {
            brimful::SecurePrefsSettings keys = brimful::SecurePrefsSettings::LoadFrom(file);
            brimful::SecurePrefs::Init(keys.key, keys.serializeKey);
            break;
        }
        case 1: {
            brimful::VogSettings services = brimful::VogSettings::LoadFrom(file);
            (void)services;
            break;
        }
        default: {
            brimful::AdSettings ads = brimful::AdSettings::LoadFrom(file);
            (void)ads;
            break;
        }
    }
    return 0;
}
