#pragma once

#include <cstdint>
#include <vector>

#include "game/level/BinaryWriter.h"
#include "game/level/LevelRecord.h"

namespace brimful {

// Writes records in the level file format, one after another, exactly as LevelReader reads them.
class LevelWriter {
public:
    void Write(const LevelRecord& record);

    const std::vector<uint8_t>& Bytes() const { return writer_.Bytes(); }
    std::vector<uint8_t> Take() { return writer_.Take(); }

    // The bytes of a whole level.
    static std::vector<uint8_t> Encode(const std::vector<LevelRecord>& records);

private:
    BinaryWriter writer_;
};

}  // namespace brimful
