/*
 * Decodes values from a borrowed byte range by moving one position forward. The first failure is
 * recorded and blocks later reads, so a caller may chain reads and check once at the end.
 */
#include "game/level/BinaryReader.h"

#include <bit>

namespace brimful {

bool BinaryReader::Fail(std::string error) {
    // The first error is kept, since it names the real cause.
    if (error_.empty()) error_ = std::move(error);
    return false;
}

bool BinaryReader::Read7BitEncoded(uint32_t& out) {
    if (Failed()) return false;
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos_ >= bytes_.size()) return Fail("the data ends inside a string length");
        uint8_t b = bytes_[pos_++];
        // Low group first: the bytes AC 02 give 44 + (2 << 7) = 300. The 64-bit value keeps the
        // top bits of a fifth group for the range check below.
        value |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
        if ((b & 0x80) == 0) {
            // Five groups hold 35 bits; a length needs 32 at most.
            if (value > 0xffffffffull) return Fail("a string length does not fit in 32 bits");
            out = static_cast<uint32_t>(value);
            return true;
        }
    }
    return Fail("a string length prefix is longer than 5 bytes");
}

bool BinaryReader::ReadString(std::string& out) {
    uint32_t length = 0;
    size_t start = pos_;
    if (!Read7BitEncoded(length)) return false;
    // Comparing with the bytes left, not adding length to the position, keeps a huge length from
    // overflowing.
    size_t left = bytes_.size() - pos_;
    if (length > left)
        return Fail("a string length of " + std::to_string(length) + " bytes at byte " +
                    std::to_string(start) + " runs past the end (" + std::to_string(left) + " bytes left)");
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

bool BinaryReader::ReadInt32(int32_t& out) {
    if (Failed()) return false;
    // The position never passes the end, so this subtraction cannot wrap.
    if (bytes_.size() - pos_ < 4) return Fail("the data ends inside the record");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    out = static_cast<int32_t>(u);
    return true;
}

bool BinaryReader::ReadFloat(float& out) {
    int32_t bits = 0;
    if (!ReadInt32(bits)) return false;
    out = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
}

}  // namespace brimful
