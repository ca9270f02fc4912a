#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named drawing layers that renderers sort by before their order in layer. Each layer has a fixed
// id (kept by renderers) and a value: its place in the drawing order, bottom first. "Default" (id 0)
// always exists.
class SortingLayer {
public:
    // Sets the layers in drawing order, bottom first. Names already known keep their ids; "Default" is
    // put first when not named.
    static void Define(const std::vector<std::string>& namesBottomFirst);
    // The id of a layer name. A name never defined is added on top of the order with a warning line, so
    // that what uses it still draws.
    static int NameToID(std::string_view name);
    // The name of an id; an unknown id gives the empty text.
    static std::string IDToName(int id);
    // The place of the layer in the drawing order (0 = bottom); an unknown id gives Default's value.
    static int GetLayerValueFromID(int id);
    static bool IsValid(int id);
    // Names in drawing order.
    static std::vector<std::string> Names();
    // Back to "Default" alone (tests).
    static void Reset();
};

}  // namespace engine
