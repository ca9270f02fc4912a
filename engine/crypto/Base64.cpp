#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    if (bytes.size() > static_cast<size_t>(INT_MAX / 4 * 3)) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.empty()) return std::vector<uint8_t>{};
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    // EVP_DecodeBlock skips surrounding white space and accepts "=" anywhere in the last quad; be strict so
    // that a damaged text never passes as another one.
    size_t pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - pad; ++i) {
        char c = text[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                  c == '/';
        if (!ok) return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes that the "=" padding stands for; they are not data.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace engine
