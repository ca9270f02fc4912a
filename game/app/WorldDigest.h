#pragma once

#include <cstdint>
#include <string>

namespace brimful {

// A stable digest of the world as it stands: what a replay compares to tell that a play came out the
// same. Four parts, each a 64-bit FNV-1a over the exact bits of what it covers, in the engine's object
// order (scene, then sibling order), which is the same wherever the same play runs:
// - bodies: every active rigid body's position, rotation, velocity and angular velocity;
// - drops: every enabled drop's colour index, colour name and logical colour;
// - glasses: every live glass's id, wanted colour, volume and smile;
// - ink: the drawing controller's ink used and its number of lines.
struct WorldDigest {
    uint64_t bodies = 0;
    uint64_t drops = 0;
    uint64_t glasses = 0;
    uint64_t ink = 0;

    // The digest of the world of the current engine now.
    static WorldDigest Take();
    // The four parts folded into one.
    uint64_t Combined() const;
    // A digest as 16 lowercase hex digits, and back (false when text is not that).
    static std::string Hex(uint64_t value);
    static bool FromHex(const std::string& text, uint64_t& value);

    bool operator==(const WorldDigest&) const = default;
};

}  // namespace brimful
