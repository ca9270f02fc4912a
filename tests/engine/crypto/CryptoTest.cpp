/*
 * Checks AES in ECB mode and Base64 against known answers, by round trips and with input that must
 * be refused. Calls that can fail return an optional-like result, so a refusal stays distinct from
 * an empty but valid byte vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/AesEcb.h"
#include "engine/crypto/Base64.h"

using namespace engine;

namespace {

// Takes two digits at a time, and the loop bound drops a lone last digit: "abc" gives the single
// byte 0xab.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Published single-block answers for the three key sizes; the padded result starts with that block and
// carries one full padding block after it.
struct KnownAnswer {
    const char* key;
    const char* cipher;
};
// The keys have 32, 48 and 64 hex digits, which makes 16, 24 and 32 bytes.
const KnownAnswer kAnswers[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3ad77bb40d7a3660a89ecaf32466ef97"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "bd334f1d6e45f25ff712a214571fa5cc"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f3eed1bdb5d2a03c064b5a7e3db181f8"},
};

TEST(AesEcbTest, MatchesPublishedAnswersForEveryKeySize) {
    auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    for (const auto& a : kAnswers) {
        AesEcb aes;
        ASSERT_TRUE(aes.SetKey(Hex(a.key)));
        auto out = aes.Encrypt(plain);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size(), 32u);
        EXPECT_EQ(std::vector<uint8_t>(out->begin(), out->begin() + 16), Hex(a.cipher)) << a.key;
        EXPECT_EQ(aes.Decrypt(*out), plain);
    }
}

TEST(AesEcbTest, PadsToWholeBlocksAndRoundTrips) {
    AesEcb aes;
    ASSERT_TRUE(aes.SetKey(Bytes("0123456789abcdef")));
    // The lengths lie around block edges: 15 bytes pad to 16, but 16 bytes pad to (16 / 16 + 1) *
    // 16 = 32. The extra block is needed so that decryption always finds padding to remove.
    for (size_t len : {0u, 1u, 15u, 16u, 17u, 100u}) {
        std::vector<uint8_t> plain(len, 'x');
        auto c = aes.Encrypt(plain);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->size(), (len / 16 + 1) * 16) << len;
        EXPECT_EQ(aes.Decrypt(*c), plain);
    }
    // ECB: the same input gives the same output.
    EXPECT_EQ(aes.Encrypt(Bytes("coins")), aes.Encrypt(Bytes("coins")));
}

TEST(AesEcbTest, RefusesBadKeysAndBadCipherText) {
    AesEcb aes;
    // Sizes just beside the valid ones, plus zero. A refused key must not count as set, so Encrypt
    // has nothing to work with afterwards.
    for (size_t n : {0u, 15u, 17u, 31u, 33u})
        EXPECT_FALSE(aes.SetKey(std::vector<uint8_t>(n, 1))) << n;
    EXPECT_FALSE(aes.HasKey());
    EXPECT_FALSE(aes.Encrypt(Bytes("x")));

    ASSERT_TRUE(aes.SetKey(Bytes("0123456789abcdef")));
    auto c = *aes.Encrypt(Bytes("hello"));
    // Even an empty text encrypts to one block, so empty cipher text cannot be a real result; 15
    // bytes are not a whole block.
    EXPECT_FALSE(aes.Decrypt({}));
    EXPECT_FALSE(aes.Decrypt(std::span(c).first(15)));
    AesEcb other;
    ASSERT_TRUE(other.SetKey(Bytes("fedcba9876543210")));
    // Keep these fixed inputs: the refusal depends on the wrongly decrypted padding being
    // malformed, which other keys or texts would not be sure to give.
    EXPECT_FALSE(other.Decrypt(c));
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // One byte left over at the end gives two characters and "==", two give three and "=". Lengths
    // 0 to 6 meet each remainder at least twice.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (auto [plain, text] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), text);
        EXPECT_EQ(Base64::Decode(text), Bytes(plain)) << text;
    }
    // Covers each byte value. 256 bytes are 85 groups of three and one more, so padding is used as
    // well.
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, RejectsWhatIsNotBase64) {
    // Some entries have a valid length and fail on content alone: " Zm9" has four characters, and
    // "Zg==Zm9v" joins two valid texts but has padding before the end.
    for (const char* bad : {"Zg=", "Zm9v\n", " Zm9", "Zm9*", "Z===", "=Zm9", "Zg==Zm9v", "Zm=v"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

}  // namespace
