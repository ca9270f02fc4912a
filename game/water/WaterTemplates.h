#pragma once

namespace brimful {

class Spawner;

// Registers the water item templates with the resources folder: the drop ("Items/WaterDrop", pooled as
// "drop") and the glass ("Items/Glass").
class WaterTemplates {
public:
    // Registers (or replaces) both templates.
    static void Register();
    // Adds the drop pool to a spawner (kept as it is when the spawner has one).
    static void AddPools(Spawner& spawner);
};

}  // namespace brimful
