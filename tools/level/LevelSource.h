#pragma once

#include <optional>

#include <filesystem>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelRecord.h"

namespace brimful {

// The text form of a level: a JSON object {"items": [...]} with one object per level record:
//   "template"   the item template's name (required)
//   "id"         the item id (default "")
//   "position"   {"x", "y", "z"} relative to the stage (z defaults to 0)
//   "rotation"   an angle about z in degrees, or a quaternion {"x", "y", "z", "w"} (default none)
//   "scale"      {"x", "y", "z"} (z defaults to 1; the whole field to 1, 1, 1)
//   "components" qualified component type name -> the component's data: a JSON object (stored as its
//                compact text) or a string (stored as it is)
// A number that is not finite is written as the string "NaN", "Infinity" or "-Infinity", or, for
// other NaNs, as its bits "0x7fc00001".
namespace level_source {

// Reads a source into records. False with an error naming file and record on bad JSON, a repeated
// key, an unknown key or a value of the wrong kind.
bool Parse(std::string_view json, const std::string& file, std::vector<LevelRecord>& out, std::string& error);

// Writes the source form of records. Numbers are written so that Parse gives back the same bits; a
// data string is written as an object only when that object's compact text is the string exactly.
// False with an error naming file and record when a text is not UTF-8.
bool Format(const std::vector<LevelRecord>& records, const std::string& file, std::string& out,
            std::string& error);

// Reads the records of a level file. False with an error naming file and record on malformed data.
bool Decode(std::span<const uint8_t> bytes, const std::string& file, std::vector<LevelRecord>& out,
            std::string& error);

// Whether a file read as text is a level source (a JSON object in a .json file) rather than a level file.
bool IsSource(const std::string& path, std::string_view text);

// The number of a file named like the game's level files ("level_7.txt", "level_7.json"), or none.
std::optional<int64_t> LevelNumber(const std::filesystem::path& path);

// The quaternion a source's z angle stands for (computed in double precision, so the same text
// always gives the same bits).
engine::Quaternion RotationFromDegrees(double degrees);

}  // namespace level_source
}  // namespace brimful
