#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/json/JsonCodec.h"

namespace brimful {

// A list of references to objects of the loaded scene, kept in item data that is otherwise stored. The
// references are made when the level starts, so they are written as an empty list and whatever a level
// file holds in their place is ignored (the list keeps what it has).
template <class T>
struct SceneReferences {
    std::vector<engine::Handle<T>> items;

    bool Contains(const T* target) const {
        return target != nullptr && std::find(items.begin(), items.end(), target) != items.end();
    }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    void clear() { items.clear(); }
    void push_back(T* target) { items.emplace_back(target); }
};

}  // namespace brimful

namespace engine {

// Written as [], read from any array (its contents are not references this run can resolve).
template <class T>
struct JsonCodec<brimful::SceneReferences<T>> {
    static JsonValue Write(const brimful::SceneReferences<T>&) { return JsonValue::array(); }
    static bool Read(const JsonValue& j, brimful::SceneReferences<T>&, std::string& why) {
        if (!j.is_array()) {
            why = std::string("expected an array, got ") + j.type_name();
            return false;
        }
        return true;
    }
};

}  // namespace engine
