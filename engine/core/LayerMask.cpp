/*
 * Keeps one table of layer names, shared by all callers, and looks it up in both directions. A
 * layer's number is its index in the table.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on the first call, so it is ready however early a layer is registered.
std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void LayerMask::Register(int index, std::string_view name) {
    if (index < 0 || index >= kCount) {
        Log::Error("Layer index out of range: " + std::to_string(index));
        return;
    }
    Names()[index] = std::string(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    auto& n = Names();
    // When two layers share a name, the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int index) {
    if (index < 0 || index >= kCount) return {};
    return Names()[index];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace engine
