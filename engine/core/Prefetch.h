#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Asks for every cache line of an object of the given size, ahead of reading it: a pass over a crowd of
// objects spread over the heap otherwise waits for each line in turn.
inline void PrefetchBytes(const void* object, size_t bytes) {
    constexpr uintptr_t kLine = 64;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(object);
    if (begin == 0 || bytes == 0) return;
    for (uintptr_t at = begin & ~(kLine - 1); at < begin + bytes; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace engine
