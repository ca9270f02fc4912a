#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brimful {

// Appends the primitive values of level files to a byte buffer: little-endian int32 and float32, and
// strings as a 7-bit length prefix followed by the UTF-8 bytes.
class BinaryWriter {
public:
    // A string: its byte length in groups of 7 bits (low group first, high bit on every byte but the
    // last), then the bytes themselves.
    void WriteString(std::string_view text);
    // An IEEE 754 binary32 value, little-endian, bit for bit (NaN payloads and -0 included).
    void WriteFloat(float value);
    // A two's complement int32, little-endian.
    void WriteInt32(int32_t value);
    // The variable-length unsigned integer used by string prefixes.
    void Write7BitEncoded(uint32_t value);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Hands the buffer over and leaves the writer empty.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace brimful
