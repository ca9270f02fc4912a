/*
 * Encodes records back to back in the field order LevelReader::Next expects. The format stores no
 * field names, so a change of order or type here must be made in the reader too.
 */
#include "game/level/LevelWriter.h"

namespace brimful {

void LevelWriter::Write(const LevelRecord& r) {
    BinaryWriter& out = writer_;
    out.WriteString(r.templateName);
    out.WriteString(r.id);
    out.WriteFloat(r.position.x);
    out.WriteFloat(r.position.y);
    out.WriteFloat(r.position.z);
    out.WriteFloat(r.rotation.x);
    out.WriteFloat(r.rotation.y);
    out.WriteFloat(r.rotation.z);
    out.WriteFloat(r.rotation.w);
    out.WriteFloat(r.scale.x);
    out.WriteFloat(r.scale.y);
    out.WriteFloat(r.scale.z);
    out.WriteInt32(static_cast<int32_t>(r.components.size()));
    // Keys are written without a check for repeats, which the reader refuses, so the caller must
    // keep them unique.
    for (const auto& [key, data] : r.components) {
        out.WriteString(key);
        out.WriteString(data);
    }
}

std::vector<uint8_t> LevelWriter::Encode(const std::vector<LevelRecord>& records) {
    LevelWriter w;
    for (const auto& r : records)
        w.Write(r);
    return w.Take();
}

}  // namespace brimful
