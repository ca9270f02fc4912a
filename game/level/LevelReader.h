#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/level/BinaryReader.h"
#include "game/level/LevelRecord.h"

namespace brimful {

// Reads the records of a level file one after another. A level file is a bare run of records up to
// the end of the data: no header, no count, no checksum; empty data is a level without items.
class LevelReader {
public:
    explicit LevelReader(std::span<const uint8_t> bytes) : reader_(bytes) {}

    // Reads the next record into out. False at the end of the data or on malformed data; Failed() tells
    // which. A failed record is left out whole.
    bool Next(LevelRecord& out);

    bool Failed() const { return !error_.empty(); }
    // What went wrong, naming the record (counted from 1) and the byte it starts at.
    const std::string& Error() const { return error_; }
    // Records read so far.
    int RecordCount() const { return records_; }

private:
    BinaryReader reader_;
    std::string error_;
    int records_ = 0;
};

}  // namespace brimful
