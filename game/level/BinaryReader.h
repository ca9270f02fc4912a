#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace brimful {

// Reads the primitive values of level files from a byte range, never past its end. A failed read
// leaves a description in Error() and every later read fails too.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // A 7-bit length-prefixed UTF-8 string (the bytes are taken as they are).
    bool ReadString(std::string& out);
    bool ReadFloat(float& out);
    bool ReadInt32(int32_t& out);
    // The variable-length unsigned integer of string prefixes: at most 5 bytes.
    bool Read7BitEncoded(uint32_t& out);

    size_t Position() const { return pos_; }
    size_t Length() const { return bytes_.size(); }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string error);

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace brimful
