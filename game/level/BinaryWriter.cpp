/*
 * Encodes values at the end of a growing buffer in the byte order that BinaryReader decodes.
 */
#include "game/level/BinaryWriter.h"

#include <bit>

namespace brimful {

void BinaryWriter::Write7BitEncoded(uint32_t value) {
    while (value >= 0x80) {
        // The cast keeps the low 7 bits plus the continuation bit: 300 gives AC, then 02 after the
        // shift. Zero still writes one byte.
        bytes_.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteString(std::string_view text) {
    Write7BitEncoded(static_cast<uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void BinaryWriter::WriteInt32(int32_t value) {
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::WriteFloat(float value) {
    WriteInt32(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

}  // namespace brimful
