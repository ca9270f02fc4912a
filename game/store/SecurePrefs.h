#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/store/SecurePrefsError.h"

namespace brimful {

// The game's one persistent store: a process-wide map from text keys to typed values, kept enciphered in
// memory (every key and value through the value cipher, then Base64) and enciphered once more as a whole
// when it becomes the save file (the file cipher). Both ciphers are AES in ECB mode with PKCS#7 padding.
// A value is read back with the accessor of the kind it was written with; absent keys read as 0, false or
// the empty text. Main thread only.
class SecurePrefs {
public:
    // Creates an empty map and sets up the value cipher from key and the file cipher from serializeKey
    // (UTF-8 texts of 16, 24 or 32 bytes). A key of another length is logged and leaves the store
    // uninitialized; the result says whether the store is ready.
    static bool Init(std::string_view key, std::string_view serializeKey);
    static bool IsInitialized();
    // Forgets the map and both ciphers (tests).
    static void Reset();

    // Store the value's text form under the key, replacing any earlier value.
    static void SetInt(std::string_view key, int32_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    static void SetString(std::string_view key, std::string_view value);

    // The stored value, or 0 / false / "" when the key is absent. A stored text that is not of the asked
    // kind (or cannot be deciphered) is logged and read as the default.
    static int32_t GetInt(std::string_view key);
    static int64_t GetLong(std::string_view key);
    static float GetFloat(std::string_view key);
    static bool GetBool(std::string_view key);
    static std::string GetString(std::string_view key);

    // SetLong(key, GetLong(key) + delta); returns the new value. No clamping.
    static int64_t AddLong(std::string_view key, int64_t delta);
    static bool HasKey(std::string_view key);
    // Removes the key and its value; no effect when absent.
    static void DeleteKey(std::string_view key);
    // Number of entries.
    static int Count();
    // Changes whenever values may change other than through the setters (Init, Reset, Deserialize,
    // DeleteKey), so that a cache of stored values knows when to read them again.
    static uint64_t Generation();

    // The save file contents (at least one 16-byte block), or none before Init.
    static std::optional<std::vector<uint8_t>> Serialize();
    // Replaces the whole map with a save file's contents. Raises SecurePrefsError when the bytes cannot
    // be deciphered or parsed; the entries read before the fault stay.
    static void Deserialize(std::span<const uint8_t> bytes);

    // Reads the file at path into the store with Deserialize. False when there is no such file; raises
    // SecurePrefsError when it cannot be read or parsed.
    static bool LoadFile(const std::filesystem::path& path);
    // Writes Serialize() over the file at path: into a temporary file beside it, flushed to disk, then
    // renamed over the old one, so a crash leaves either the old or the new file whole. False before Init
    // (nothing written); raises SecurePrefsError when writing fails (the old file then stays).
    static bool SaveFile(const std::filesystem::path& path);
    // Moves a save file that could not be read out of the way of the next save, unchanged: it is renamed
    // beside itself to "<name>.damaged-<UTC time of the failure>" (with "-2", "-3" ... when that name is
    // taken), and of such copies only the newest keep are left. The copy's path, or none when there is
    // no such file or it cannot be renamed (an error line then says why).
    static std::optional<std::filesystem::path> KeepDamagedFile(
        const std::filesystem::path& path, std::chrono::system_clock::time_point failedAt,
        int keep = DamagedCopiesKept);
    // How many copies of damaged saves stay beside the save file.
    static constexpr int DamagedCopiesKept = 5;

    // The text forms of values: "True"/"False", and floats in the general format with at most 7
    // significant digits and "." whatever the locale ("0.1", "1E+10", "NaN", "-Infinity").
    static std::string FormatBool(bool value);
    static std::string FormatFloat(float value);
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace brimful
