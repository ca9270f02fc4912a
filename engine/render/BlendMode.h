#pragma once

namespace engine {

// How drawn pixels combine with what the target holds.
enum class BlendMode {
    // Ordinary transparency: source over destination by the source's alpha.
    Alpha,
    // Light adds up (sparkles, glows).
    Additive,
    // Colour multiplies what is below (shadows, tints).
    Multiply,
    // The source replaces the destination, alpha included.
    None,
};

}  // namespace engine
