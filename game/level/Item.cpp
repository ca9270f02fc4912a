/*
 * Renames the object only when its name holds a space; a leading space leaves an empty name.
 */
#include "game/level/Item.h"

#include "engine/core/GameObject.h"

namespace brimful {

void Item::OnValidate() {
    const std::string& name = gameObject()->Name();
    auto space = name.find(' ');
    if (space != std::string::npos) gameObject()->SetName(name.substr(0, space));
}

}  // namespace brimful
