// The store's save data. The first byte chooses the form: odd, the bytes are the save file itself (a
// damaged or foreign file); even, the rest is the plain text inside the file cipher, one line per key or
// value, each line enciphered with the value cipher as the store writes it unless it starts with "!"
// (kept raw, as damage would leave it). Every key read is then asked for with each typed reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "engine/crypto/AesEcb.h"
#include "engine/crypto/Base64.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsError.h"

namespace {

constexpr std::string_view kKey = "0123456789abcdef";
constexpr std::string_view kFileKey = "fedcba9876543210";

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzworld::QuietLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    // Each load replaces the whole map; the store is opened once.
    static const bool opened = brimful::SecurePrefs::Init(kKey, kFileKey);
    (void)opened;
    std::vector<std::string> keys;
    std::vector<uint8_t> file;
    if (data[0] & 1) {
        file.assign(data + 1, data + size);
    } else {
        static engine::AesEcb valueCipher, fileCipher;
        static const bool keyed = valueCipher.SetKey(Bytes(kKey)) && fileCipher.SetKey(Bytes(kFileKey));
        (void)keyed;
        std::string_view text = fuzzworld::AsText(data + 1, size - 1);
        std::string plain;
        bool isKey = true;
        for (size_t pos = 0; pos <= text.size();) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            if (!line.empty() && line[0] == '!') {
                plain += line.substr(1);
            } else {
                if (isKey) keys.emplace_back(line);
                plain += engine::Base64::Encode(*valueCipher.Encrypt(Bytes(line)));
            }
            plain += '\n';
            isKey = !isKey;
            pos = end + 1;
        }
        file = *fileCipher.Encrypt(Bytes(plain));
    }
    try {
        brimful::SecurePrefs::Deserialize(file);
    } catch (const brimful::SecurePrefsError&) {
        // Refused whole or in part; what was read before the fault stays readable.
    }
    keys.emplace_back("level_main");
    for (const std::string& key : keys) {
        brimful::SecurePrefs::GetInt(key);
        brimful::SecurePrefs::GetLong(key);
        brimful::SecurePrefs::GetFloat(key);
        brimful::SecurePrefs::GetBool(key);
        brimful::SecurePrefs::GetString(key);
        brimful::SecurePrefs::AddLong(key, 1);
    }
    brimful::SecurePrefs::Serialize();
    return 0;
}
