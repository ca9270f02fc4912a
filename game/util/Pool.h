#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace brimful {

// A pool of reusable objects: Get hands out the most recently recycled one (or a new one when the bin is
// empty), Recycle puts one back. The hooks run on every object handed out, put back, or dropped at Dispose.
template <class T>
class Pool {
public:
    using Constructor = std::function<T()>;
    using Hook = std::function<void(T&)>;

    Pool(Constructor constructor, Hook onGet, Hook onRecycle, Hook onDispose)
        : constructor_(std::move(constructor)),
          onGet_(std::move(onGet)),
          onRecycle_(std::move(onRecycle)),
          onDispose_(std::move(onDispose)) {}

    // Makes count objects, recycles each into the bin (prewarming).
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            Recycle(constructor_());
    }
    // The last recycled object, or a new one; onGet runs on it.
    T Get() {
        T item = bin_.empty() ? constructor_() : Pop();
        if (onGet_) onGet_(item);
        return item;
    }
    // Runs onRecycle, then pushes the object into the bin.
    void Recycle(T item) {
        if (onRecycle_) onRecycle_(item);
        bin_.push_back(std::move(item));
    }
    // Pops every idle object and runs onDispose on it; objects handed out are not touched.
    void Dispose() {
        while (!bin_.empty()) {
            T item = Pop();
            if (onDispose_) onDispose_(item);
        }
    }
    // The idle objects, the next one handed out last.
    const std::vector<T>& Bin() const { return bin_; }

private:
    T Pop() {
        T item = std::move(bin_.back());
        bin_.pop_back();
        return item;
    }

    Constructor constructor_;
    Hook onGet_;
    Hook onRecycle_;
    Hook onDispose_;
    std::vector<T> bin_;
};

}  // namespace brimful
