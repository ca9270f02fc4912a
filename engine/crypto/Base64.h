#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (alphabet A–Z a–z 0–9 + /, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // The bytes of a Base64 text, or none when it is not one (a length that is not a multiple of 4, a
    // character outside the alphabet, misplaced padding).
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
