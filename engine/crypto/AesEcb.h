#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// AES (128-bit block) in ECB mode with PKCS#7 padding, keyed with 16, 24 or 32 bytes (AES-128/192/256).
// ECB has no initialisation vector: the same plain bytes always give the same cipher bytes, which lets a
// caller look enciphered texts up by value.
class AesEcb {
public:
    AesEcb();
    ~AesEcb();
    AesEcb(AesEcb&&) noexcept;
    AesEcb& operator=(AesEcb&&) noexcept;
    AesEcb(const AesEcb&) = delete;
    AesEcb& operator=(const AesEcb&) = delete;

    // Whether a key of this many bytes selects one of the three AES variants.
    static bool IsValidKeySize(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

    // Sets the key. A key of another size is refused: false, and the cipher keeps no key.
    bool SetKey(std::span<const uint8_t> key);
    bool HasKey() const { return !key_.empty(); }
    // Key size in bytes (0 without a key).
    size_t KeySize() const { return key_.size(); }

    // Enciphers with padding: the result is a whole number of blocks, at least one. None without a key.
    std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> plain) const;
    // Deciphers and removes the padding. None without a key, when the length is not a whole number of
    // blocks, or when the padding is wrong (damaged data or another key).
    std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> cipher) const;

    static constexpr size_t BlockSize = 16;

private:
    struct Context;
    std::vector<uint8_t> key_;
    std::unique_ptr<Context> ctx_;  // reused between calls: setting a context up is the costly part
};

}  // namespace engine
