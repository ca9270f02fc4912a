#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace brimful {

// A static or member event: listeners are called in the order they subscribed.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; the returned id unsubscribes it.
    int Subscribe(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener. The call runs over a copy, so listeners may subscribe or unsubscribe.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace brimful
