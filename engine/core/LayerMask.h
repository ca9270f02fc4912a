#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named physics and draw layers, and bit masks over them. "Default" (0), "TransparentFX" (1),
// "Ignore Raycast" (2), "Water" (4) and "UI" (5) exist from the start; the game names the rest.
class LayerMask {
public:
    static constexpr int kCount = 32;

    // Names a layer slot. An index out of 0..31 logs an error and does nothing.
    static void Register(int index, std::string_view name);
    // The slot of a name, or −1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a slot, or "" when it has none.
    static std::string LayerToName(int index);
    // A mask with the bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // The mask of a single layer index.
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr uint32_t kAll = 0xffffffffu;
};

}  // namespace engine
