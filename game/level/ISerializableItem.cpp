/*
 * Keeps the spawning stage as a handle, which is resolved on each GetStage call.
 */
#include "game/level/ISerializableItem.h"

#include "game/level/Stage.h"

namespace brimful {

Stage* ISerializableItem::GetStage() const {
    return stage_.Get();
}

void ISerializableItem::SetStage(Stage* stage) {
    stage_ = stage;
}

}  // namespace brimful
