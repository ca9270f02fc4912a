#include "game/store/SecurePrefsSettings.h"

#include "game/store/ShippedSettings.h"

namespace brimful {

SecurePrefsSettings SecurePrefsSettings::LoadFrom(const std::filesystem::path& file) {
    SecurePrefsSettings out;
    // The texts are never echoed: they are the keys.
    auto j = ShippedSettings::ReadObject(file, "Store settings");
    if (!j) return out;
    auto read = [&](const char* name, std::string& into) {
        ShippedSettings::ReadText(*j, name, "Store settings", file, into);
    };
    read("securePrefsKey", out.key);
    read("securePrefsSerializeKey", out.serializeKey);
    return out;
}

SecurePrefsSettings SecurePrefsSettings::Load() {
    const char* key = ShippedSettings::Env(KeyVariable);
    const char* serializeKey = ShippedSettings::Env(SerializeKeyVariable);
    SecurePrefsSettings out;
    // With both keys given by the environment the file is not needed at all.
    if (!key || !serializeKey) out = LoadFrom(ShippedSettings::File(FileVariable, RelativePath));
    if (key) out.key = key;
    if (serializeKey) out.serializeKey = serializeKey;
    return out;
}

}  // namespace brimful
