/*
 * Keeps one list for the whole program, in which a layer's index is its drawing value while its id
 * stays with its name. Renderers hold ids, so Define can reorder the list without touching them.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct LayerEntry {
    std::string name;
    int id;
};

// Layers in drawing order, bottom first.
std::vector<LayerEntry>& Layers() {
    static std::vector<LayerEntry> layers{{"Default", 0}};
    return layers;
}

// Starts at 1 because 0 belongs to Default. The counter only goes up until Reset.
int& NextId() {
    static int next = 1;
    return next;
}

}  // namespace

void SortingLayer::Define(const std::vector<std::string>& namesBottomFirst) {
    auto& layers = Layers();
    std::vector<LayerEntry> ordered;
    // Appends a name once, so the first mention of a duplicate decides its place. With Default 0
    // and UI 1 known, defining Back, UI gives Default 0, Back 2, UI 1: UI moves to value 2 but
    // keeps id 1.
    auto take = [&](const std::string& name) {
        if (std::any_of(ordered.begin(), ordered.end(), [&](const LayerEntry& e) { return e.name == name; }))
            return;
        auto it =
            std::find_if(layers.begin(), layers.end(), [&](const LayerEntry& e) { return e.name == name; });
        ordered.push_back({name, it != layers.end() ? it->id : NextId()++});
    };
    if (std::find(namesBottomFirst.begin(), namesBottomFirst.end(), "Default") == namesBottomFirst.end())
        take("Default");
    for (const auto& n : namesBottomFirst)
        take(n);
    // Layers known before and not named keep existing, on top, so their ids stay valid.
    for (const auto& e : layers)
        take(e.name);
    // Replaced only now, since take looks up the old ids in layers.
    layers = std::move(ordered);
}

int SortingLayer::NameToID(std::string_view name) {
    auto& layers = Layers();
    for (const auto& e : layers)
        if (e.name == name) return e.id;
    Log::Warning("Sorting layer not defined: " + std::string(name) + "; added on top");
    // The name is known from here on, so the warning comes once per name.
    layers.push_back({std::string(name), NextId()++});
    return layers.back().id;
}

std::string SortingLayer::IDToName(int id) {
    for (const auto& e : Layers())
        if (e.id == id) return e.name;
    return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id) return static_cast<int>(i);
    // Default is searched for because Define may have put other layers below it, so its value need
    // not be 0.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == 0) return static_cast<int>(i);
    return 0;
}

bool SortingLayer::IsValid(int id) {
    const auto& layers = Layers();
    return std::any_of(layers.begin(), layers.end(), [&](const LayerEntry& e) { return e.id == id; });
}

std::vector<std::string> SortingLayer::Names() {
    std::vector<std::string> out;
    for (const auto& e : Layers())
        out.push_back(e.name);
    return out;
}

// Ids start over as well, so an id kept from before may later mean a different layer.
void SortingLayer::Reset() {
    Layers() = {{"Default", 0}};
    NextId() = 1;
}

}  // namespace engine
