// A level source (the JSON text form of a level) through the compiler: read into records, written as a
// level file, read back and written as a source again, as `brimful-level compile` and `dump` do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "game/level/LevelRecord.h"
#include "game/level/LevelWriter.h"
#include "tools/level/LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzworld::QuietLog(), true);
    (void)quiet;
    std::vector<brimful::LevelRecord> records;
    std::string error;
    if (!brimful::level_source::Parse(fuzzworld::AsText(data, size), "fuzz.json", records, error)) return 0;
    std::vector<uint8_t> bytes = brimful::LevelWriter::Encode(records);
    std::vector<brimful::LevelRecord> decoded;
    if (!brimful::level_source::Decode(bytes, "fuzz.txt", decoded, error)) __builtin_trap();
    std::string source;
    brimful::level_source::Format(decoded, "fuzz.txt", source, error);
    return 0;
}
