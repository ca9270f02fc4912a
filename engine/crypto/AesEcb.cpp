/*
 * Enciphers and deciphers whole buffers through OpenSSL's EVP interface. SetKey has to succeed
 * first; Encrypt and Decrypt then choose the AES variant from the stored key's length and
 * initialise the one shared context afresh, so nothing carries over between calls. Both const
 * methods write to that context, so one object must not serve two threads at once.
 */
#include "engine/crypto/AesEcb.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace engine {

struct AesEcb::Context {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

namespace {
const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        case 32:
            return EVP_aes_256_ecb();
        default:
            return nullptr;
    }
}
}  // namespace

AesEcb::AesEcb() : ctx_(std::make_unique<Context>()) {}
AesEcb::~AesEcb() = default;
AesEcb::AesEcb(AesEcb&&) noexcept = default;
AesEcb& AesEcb::operator=(AesEcb&&) noexcept = default;

bool AesEcb::SetKey(std::span<const uint8_t> key) {
    // Wipe the old key before dropping it.
    std::fill(key_.begin(), key_.end(), 0);
    key_.clear();
    if (!IsValidKeySize(key.size())) return false;
    key_.assign(key.begin(), key.end());
    return true;
}

std::optional<std::vector<uint8_t>> AesEcb::Encrypt(std::span<const uint8_t> plain) const {
    // A moved-from object has no context, hence the null test. OpenSSL takes lengths as int, so
    // the input must leave room for one block of padding below INT_MAX.
    if (key_.empty() || !ctx_ || !ctx_->ctx || plain.size() > static_cast<size_t>(INT_MAX) - BlockSize)
        return std::nullopt;
    EVP_CIPHER_CTX* c = ctx_->ctx;
    if (EVP_EncryptInit_ex(c, CipherFor(key_.size()), nullptr, key_.data(), nullptr) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(c, 1);
    // Padding adds 1 to 16 bytes: 5 plain bytes become 16, and 16 become 32.
    std::vector<uint8_t> out(plain.size() + BlockSize);
    int n = 0, tail = 0;
    if (EVP_EncryptUpdate(c, out.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(c, out.data() + n, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::optional<std::vector<uint8_t>> AesEcb::Decrypt(std::span<const uint8_t> cipher) const {
    if (key_.empty() || !ctx_ || !ctx_->ctx) return std::nullopt;
    if (cipher.empty() || cipher.size() % BlockSize != 0 || cipher.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    EVP_CIPHER_CTX* c = ctx_->ctx;
    if (EVP_DecryptInit_ex(c, CipherFor(key_.size()), nullptr, key_.data(), nullptr) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(c, 1);
    std::vector<uint8_t> out(cipher.size() + BlockSize);
    int n = 0, tail = 0;
    if (EVP_DecryptUpdate(c, out.data(), &n, cipher.data(), static_cast<int>(cipher.size())) != 1)
        return std::nullopt;
    // Fails when the last block does not end in valid padding.
    if (EVP_DecryptFinal_ex(c, out.data() + n, &tail) != 1) return std::nullopt;
    // Padding was written into the buffer's count nowhere: n and tail cover plain bytes only, so
    // this cuts off the spare room.
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

}  // namespace engine
