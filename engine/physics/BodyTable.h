#pragma once

#include <cstddef>
#include <vector>

class b2Body;

namespace engine {

// A table from the simulation's bodies to numbers, made again for each use (a physics pass over a crowd
// of bodies): open addressing, at most half full, so a look-up takes a probe or two and reads nothing of
// the body itself.
class BodyTable {
public:
    // Empties the table and makes room for up to bodies entries.
    void Reset(size_t bodies);
    // Adds a body that is not in the table yet.
    void Add(const b2Body* body, int value);
    // The body's number, or -1 when it is not in the table.
    int Find(const b2Body* body) const;
    bool Contains(const b2Body* body) const { return Find(body) >= 0; }

private:
    struct Slot {
        const b2Body* body = nullptr;
        int value = -1;
    };
    static size_t Hash(const b2Body* body);
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

}  // namespace engine
