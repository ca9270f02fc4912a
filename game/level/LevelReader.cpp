/*
 * Decodes one record per Next call from data that carries no record lengths, so after a bad record
 * the start of the following one is unknown. The first error is therefore kept, and each later
 * call returns false without reading.
 */
#include "game/level/LevelReader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace brimful {

bool LevelReader::Next(LevelRecord& out) {
    if (Failed() || reader_.AtEnd()) return false;
    // Taken before the reads move the position on, so the message points at the record's start.
    size_t start = reader_.Position();
    auto fail = [&](const std::string& what) {
        error_ =
            "record " + std::to_string(records_ + 1) + " (from byte " + std::to_string(start) + "): " + what;
        return false;
    };

    LevelRecord r;
    int32_t count = 0;
    BinaryReader& in = reader_;
    // The operands follow the file's field order, and || stops at the first failed read, so the
    // reported error belongs to that field.
    if (!in.ReadString(r.templateName) || !in.ReadString(r.id) || !in.ReadFloat(r.position.x) ||
        !in.ReadFloat(r.position.y) || !in.ReadFloat(r.position.z) || !in.ReadFloat(r.rotation.x) ||
        !in.ReadFloat(r.rotation.y) || !in.ReadFloat(r.rotation.z) || !in.ReadFloat(r.rotation.w) ||
        !in.ReadFloat(r.scale.x) || !in.ReadFloat(r.scale.y) || !in.ReadFloat(r.scale.z) ||
        !in.ReadInt32(count))
        return fail(in.Error());
    // A count of zero or less means no pairs. A huge count runs into the end of the data, so nothing is
    // reserved up front.
    for (int32_t i = 0; i < count; ++i) {
        std::string key, data;
        if (!in.ReadString(key) || !in.ReadString(data)) return fail(in.Error());
        bool repeated = std::any_of(r.components.begin(), r.components.end(),
                                    [&](const auto& pair) { return pair.first == key; });
        if (repeated) return fail("the component key " + engine::Log::Excerpt(key) + " is repeated");
        r.components.emplace_back(std::move(key), std::move(data));
    }
    // Counted only once the record is whole; after two good records, a failure is reported as
    // record 3.
    ++records_;
    out = std::move(r);
    return true;
}

}  // namespace brimful
