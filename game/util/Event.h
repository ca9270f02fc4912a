#pragma once

#include <utility>

#include "engine/ui/UIEvent.h"

namespace brimful {

// A static or member event: listeners are called in the order they subscribed. The same listener list as
// the engine's UI events, under the names the game's rules use.
template <class... Args>
class Event : private engine::UIEvent<Args...> {
    using Base = engine::UIEvent<Args...>;

public:
    using typename Base::Listener;

    // Adds a listener; the returned id unsubscribes it.
    int Subscribe(Listener listener) { return Base::AddListener(std::move(listener)); }
    void Unsubscribe(int id) { Base::RemoveListener(id); }
    void Clear() { Base::RemoveAllListeners(); }
    using Base::ListenerCount;

    // Calls every listener. The call runs over a copy, so listeners may subscribe or unsubscribe.
    using Base::Invoke;
};

}  // namespace brimful
