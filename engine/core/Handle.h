#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A reference to a game object or component that reads as none once the target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: lets "handle = nullptr" read naturally
    Handle(T* target) {        // NOLINT: taking a handle of a live object is the common case
        if (target) token_ = static_cast<const Object*>(target)->Token();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : token_(other.RawToken()) {}  // NOLINT

    // The target, or nullptr once it is destroyed or when the handle is empty.
    T* Get() const {
        if (!token_ || !token_->object) return nullptr;
        return static_cast<T*>(token_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { token_.reset(); }

    const std::shared_ptr<LifeToken>& RawToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
