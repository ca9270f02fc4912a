/*
 * Converts levels between an editable JSON text and the records held in memory, and reads level
 * files into the same records. Parse runs over the text twice: a streaming pass through
 * SourceCheck refuses syntax errors, repeated keys and excessive nesting, then the parsed value
 * goes record by record through ToRecord. Format runs the other way, with FloatJson and
 * RotationJson picking the shortest form they find by converting it back and comparing bits.
 * Conversion helpers throw Failure, which Parse catches to add file and record. Parse, Format and
 * Decode fill their output only once everything has succeeded.
 */
#include "tools/level/LevelSource.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

#include "engine/json/Json.h"
#include "game/level/LevelReader.h"

namespace brimful::level_source {
namespace {

using Json = nlohmann::ordered_json;

// Checks the source's JSON before it is parsed into a value: finds keys repeated in one object, which
// the parser would otherwise merge silently, and tells which record (item of "items") a syntax error or
// a repeated key lies in.
class SourceCheck : public nlohmann::json_sax<Json> {
public:
    // Empty until a callback calls Fail; Parse reads it once sax_parse has returned false.
    std::string error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& s) override {
        // The template name of the record, to name it in a later error.
        if (InItemItself() && frames_.back().key == "template") templateName_ = s;
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    // The depth is noted before the frame is pushed, hence the + 1: with the outermost object and
    // "items" open the size is 2, so a record's object has depth 3. Clearing the template name
    // keeps the previous record's name out of this one's errors.
    bool start_object(std::size_t) override {
        if (!Deeper()) return false;
        if (!frames_.empty() && frames_.back().isItems) {
            ++record_;
            templateName_.clear();
            itemDepth_ = frames_.size() + 1;
        }
        frames_.push_back({true, false, {}, {}});
        return true;
    }
    bool key(string_t& k) override {
        Frame& f = frames_.back();
        f.key = k;
        // The set's insert reports false for a key already seen in this object. Returning false
        // from a callback stops the parse at once, so the first error is the one kept.
        if (!f.keys.insert(k).second) return Fail("the key \"" + k + "\" is repeated in one object");
        return true;
    }
    bool end_object() override {
        // Must come before the pop, because InItemItself compares against the depth with this
        // object still open. Once cleared, an error found between records no longer names a
        // record.
        if (InItemItself()) itemDepth_ = 0;
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        // The array of records is the value of "items" in the outermost object.
        if (!Deeper()) return false;
        // Tested before the push, so a size of 1 means the outermost object alone is open. An
        // "items" array deeper down, such as one in a component's data, therefore doesn't count as
        // the list of records.
        bool items = frames_.size() == 1 && frames_.back().isObject && frames_.back().key == "items";
        frames_.push_back({false, items, {}, {}});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // The library's message starts with an internal tag in brackets.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        return Fail(what);
    }

private:
    // One object or array that is still open. For an object, key is the latest key read, whose
    // value comes next, and keys holds those seen so far; an array leaves both empty.
    struct Frame {
        bool isObject;
        bool isItems;
        std::string key;
        std::set<std::string> keys;
    };

    bool Value() { return true; }
    // A value nested too deep would overflow the stack when it is written out as a data string: the
    // record's own levels (source, items, record, components, component) come on top of the data's.
    bool Deeper() {
        // Called before the push, so at most kMaxDepth frames are ever open. Four are open when a
        // component's data object starts (source, items, record, components), which leaves
        // engine::Json::MaxDepth levels for the data itself.
        if (frames_.size() < static_cast<size_t>(kMaxDepth)) return true;
        return Fail("arrays and objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    static constexpr int kMaxDepth = engine::Json::MaxDepth + 4;
    // Directly inside a record's own object (not deeper).
    bool InItemItself() const { return itemDepth_ != 0 && frames_.size() == itemDepth_; }
    // Gives false so that a callback can return it directly. A message reads like: record 3
    // (pipe): the key "id" is repeated in one object. The name in brackets appears only when
    // "template" came before the error in the record.
    bool Fail(const std::string& what) {
        error.clear();
        if (itemDepth_ != 0) {
            error = "record " + std::to_string(record_);
            if (!templateName_.empty()) error += " (" + templateName_ + ")";
            error += ": ";
        }
        error += what;
        return false;
    }

    // The stack of open objects and arrays, innermost last.
    std::vector<Frame> frames_;
    // Records started so far, the depth of the open record's object (0: none open) and its template.
    int record_ = 0;
    size_t itemDepth_ = 0;
    std::string templateName_;
};

// Thrown by the conversion helpers with only the field and the problem; Parse puts the file and
// record in front.
struct Failure {
    std::string what;
};

// Comparing bits rather than values tells -0 from 0 and lets a NaN equal itself, which == on
// floats would not.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

float ToFloat(const Json& v, const std::string& field) {
    if (v.is_number()) {
        double d = v.get<double>();
        auto f = static_cast<float>(d);
        // A number such as 1e39 is finite as a double but becomes infinite as a float. It is
        // refused here, so infinity has to be asked for by name.
        if (std::isfinite(d) && !std::isfinite(f)) throw Failure{field + " is out of the float range"};
        return f;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The same bit pattern that FloatJson writes as "NaN"; the two must stay in step.
        if (s == "NaN") return std::bit_cast<float>(0x7fc00000u);
        if (s == "Infinity") return INFINITY;
        if (s == "-Infinity") return -INFINITY;
        uint32_t bits = 0;
        // from_chars takes no "0x" itself, so reading starts after it. The check on the end
        // pointer refuses text with a stray character among the digits, such as "0x7fc0zz01". Any
        // bit pattern is accepted, not just NaNs: "0x3f800000" gives 1.
        if (s.size() == 10 && s.starts_with("0x")) {
            auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
            if (ec == std::errc() && p == s.data() + s.size()) return std::bit_cast<float>(bits);
        }
    }
    throw Failure{field +
                  " must be a number (or \"NaN\", \"Infinity\", \"-Infinity\", \"0x\" + 8 hex digits)"};
}

Json FloatJson(float f) {
    uint32_t bits = Bits(f);
    if (std::isnan(f)) {
        if (bits == 0x7fc00000u) return "NaN";
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08x", bits);
        return buf;
    }
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest text that gives back the float; the reader goes through double, so check that too.
    char buf[32];
    // For the float nearest 0.1 this gives "0.1", and the double read from it prints as 0.1, where
    // widening the float directly would print 0.10000000149011612. If narrowing that double misses
    // the original bits, the exact widened value is used instead.
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    if (Bits(static_cast<float>(d)) != bits) d = static_cast<double>(f);
    return d;
}

// Throws at the first key outside the allowed list, so a misspelt optional field is reported
// rather than silently left at its default. An empty what stands for the record itself.
void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& what) {
    for (auto& [key, value] : obj.items()) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || key == a;
        if (!ok) throw Failure{"unknown key \"" + key + "\"" + (what.empty() ? "" : " in " + what)};
    }
}

engine::Vector3 ToVector(const Json& v, const std::string& field, float defaultZ) {
    if (!v.is_object()) throw Failure{field + " must be an object with x, y and z"};
    CheckKeys(v, {"x", "y", "z"}, field);
    // Must precede the lookups below: operator[] on a const value requires the key to exist.
    if (!v.contains("x") || !v.contains("y")) throw Failure{field + " needs x and y"};
    engine::Vector3 r{ToFloat(v["x"], field + ".x"), ToFloat(v["y"], field + ".y"), defaultZ};
    if (v.contains("z")) r.z = ToFloat(v["z"], field + ".z");
    return r;
}

Json VectorJson(engine::Vector3 v) {
    return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
}

// Stricter than equality of rotations: q and -q turn a body the same way but count as different
// here.
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z) &&
           Bits(a.w) == Bits(b.w);
}

Json RotationJson(const engine::Quaternion& q) {
    // A z angle when one gives back exactly these bits, else the full quaternion.
    if (Bits(q.x) == 0 && Bits(q.y) == 0 && std::isfinite(q.z) && std::isfinite(q.w)) {
        // atan2 yields half the turn, hence the factor 2. With z and w both about 0.7071 it gives
        // 45 degrees, doubled to 90.
        double a =
            2.0 * std::atan2(static_cast<double>(q.z), static_cast<double>(q.w)) * 180.0 / std::numbers::pi;
        double whole = std::round(a);
        // Candidates go from shortest to longest: a whole number, the angle as a float's short
        // text, then the full double. A quaternion that isn't of unit length matches none of them
        // and is written out whole.
        if (SameBits(RotationFromDegrees(whole), q)) return static_cast<int64_t>(whole);
        Json asFloat = FloatJson(static_cast<float>(a));
        if (asFloat.is_number() && SameBits(RotationFromDegrees(asFloat.get<double>()), q)) return asFloat;
        if (SameBits(RotationFromDegrees(a), q)) return a;
    }
    return Json{{"x", FloatJson(q.x)}, {"y", FloatJson(q.y)}, {"z", FloatJson(q.z)}, {"w", FloatJson(q.w)}};
}

// Optional fields that are absent keep the values a new LevelRecord starts with. The first problem
// found throws, and the half-filled record is dropped.
LevelRecord ToRecord(const Json& item) {
    if (!item.is_object()) throw Failure{"an item must be a JSON object"};
    CheckKeys(item, {"template", "id", "position", "rotation", "scale", "components"}, "");
    LevelRecord r;
    if (!item.contains("template") || !item["template"].is_string()) throw Failure{"template must be a text"};
    r.templateName = item["template"].get<std::string>();
    if (item.contains("id")) {
        if (!item["id"].is_string()) throw Failure{"id must be a text"};
        r.id = item["id"].get<std::string>();
    }
    if (item.contains("position")) r.position = ToVector(item["position"], "position", 0.0f);
    if (item.contains("rotation")) {
        const Json& rot = item["rotation"];
        if (rot.is_number()) {
            // The angle stays a double here instead of passing through ToFloat, because
            // RotationJson tests its candidates with the same double computation.
            r.rotation = RotationFromDegrees(rot.get<double>());
        } else if (rot.is_object()) {
            CheckKeys(rot, {"x", "y", "z", "w"}, "rotation");
            // No part has a default, unlike z in a position or scale.
            for (const char* k : {"x", "y", "z", "w"})
                if (!rot.contains(k)) throw Failure{"rotation needs x, y, z and w"};
            r.rotation = {ToFloat(rot["x"], "rotation.x"), ToFloat(rot["y"], "rotation.y"),
                          ToFloat(rot["z"], "rotation.z"), ToFloat(rot["w"], "rotation.w")};
        } else {
            throw Failure{"rotation must be an angle in degrees or an object with x, y, z and w"};
        }
    }
    if (item.contains("scale")) r.scale = ToVector(item["scale"], "scale", 1.0f);
    if (item.contains("components")) {
        const Json& comps = item["components"];
        if (!comps.is_object()) throw Failure{"components must be an object of component name -> data"};
        // The ordered JSON type keeps components, and the keys inside their data, in source order.
        // An object is stored without the source's spacing, so {"a": 1} becomes {"a":1}, while a
        // string is stored character for character.
        for (auto& [key, data] : comps.items()) {
            if (data.is_object())
                r.components.emplace_back(key, data.dump());
            else if (data.is_string())
                r.components.emplace_back(key, data.get<std::string>());
            else
                throw Failure{"the data of " + key + " must be a JSON object or a string"};
        }
    }
    return r;
}

// Counts from 1, as SourceCheck does, so index 0 is "record 1".
std::string RecordName(size_t index, const std::string& templateName) {
    std::string s = "record " + std::to_string(index + 1);
    if (!templateName.empty()) s += " (" + templateName + ")";
    return s;
}

}  // namespace

engine::Quaternion RotationFromDegrees(double degrees) {
    // Half the angle in radians, as a quaternion needs: 90 degrees gives pi/4, so z and w are both
    // about 0.7071.
    double half = degrees * std::numbers::pi / 360.0;
    return {0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
}

bool Parse(std::string_view text, const std::string& file, std::vector<LevelRecord>& out,
           std::string& error) {
    SourceCheck check;
    if (!Json::sax_parse(text, &check)) {
        error = file + ": " + check.error;
        return false;
    }
    // Syntax errors have already been turned away by the check above, so this second pass is not
    // wrapped in a handler.
    Json doc = Json::parse(text);
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        error = file + ": a level source is an object with an array \"items\"";
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "items") {
            error = file + ": unknown key \"" + key + "\"";
            return false;
        }
    std::vector<LevelRecord> records;
    const Json& items = doc["items"];
    for (size_t i = 0; i < items.size(); ++i) {
        try {
            records.push_back(ToRecord(items[i]));
        } catch (const Failure& f) {
            std::string name;
            // The name is looked up afresh because ToRecord may have thrown before reading it. The
            // type tests are needed since the item may be no object, or its template no string.
            if (items[i].is_object() && items[i].contains("template") && items[i]["template"].is_string())
                name = items[i]["template"].get<std::string>();
            error = file + ": " + RecordName(i, name) + ": " + f.what;
            return false;
        }
    }
    out = std::move(records);
    return true;
}

bool Format(const std::vector<LevelRecord>& records, const std::string& file, std::string& out,
            std::string& error) {
    // Written by hand around compact values, so that each field stays on one line.
    std::string text = "{\n  \"items\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const LevelRecord& r = records[i];
        try {
            std::string item = i ? ",\n    {\n" : "\n    {\n";
            // Building a JSON string and dumping it adds the quotes and escapes. dump throws on
            // invalid UTF-8, which the handler below turns into an error.
            item += "      \"template\": " + Json(r.templateName).dump() + ",\n";
            item += "      \"id\": " + Json(r.id).dump() + ",\n";
            item += "      \"position\": " + VectorJson(r.position).dump() + ",\n";
            item += "      \"rotation\": " + RotationJson(r.rotation).dump() + ",\n";
            item += "      \"scale\": " + VectorJson(r.scale).dump() + ",\n";
            item += "      \"components\": {";
            for (size_t c = 0; c < r.components.size(); ++c) {
                // Data of {"a":1} is written as an object. Data of {"a": 1}, with a space, would
                // dump differently, so it is written as a quoted string, as is text that doesn't
                // parse; the parse is told to return a discarded value rather than throw.
                const auto& [key, data] = r.components[c];
                // Data nested deeper than the game reads is kept as text: writing it out as a value would
                // overflow the stack.
                Json value = engine::Json::WithinDepth(data) ? Json::parse(data, nullptr, false) : Json(data);
                // Only an object whose compact text is the data itself comes back the same when compiled.
                if (value.is_discarded() || !value.is_object() || value.dump() != data) value = data;
                item += (c ? ",\n        " : "\n        ") + Json(key).dump() + ": " + value.dump();
            }
            item += r.components.empty() ? "}\n    }" : "\n      }\n    }";
            text += item;
        } catch (const nlohmann::json::exception&) {
            // Only the number identifies the record, since the template name may itself be the
            // invalid text.
            error = file + ": " + RecordName(i, "") + ": a text is not valid UTF-8";
            return false;
        }
    }
    // With no records the array closes on the same line, as "items": [].
    text += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    out = std::move(text);
    return true;
}

bool Decode(std::span<const uint8_t> bytes, const std::string& file, std::vector<LevelRecord>& out,
            std::string& error) {
    LevelReader reader(bytes);
    std::vector<LevelRecord> records;
    LevelRecord r;
    while (reader.Next(r))
        records.push_back(std::move(r));
    // Next gives false both at the end of the data and on an error, so this test is what tells a
    // complete level from a broken one.
    if (reader.Failed()) {
        error = file + ": " + reader.Error();
        return false;
    }
    out = std::move(records);
    return true;
}

bool IsSource(const std::string& path, std::string_view text) {
    // Looks only at the first character that isn't blank and does no parsing, so broken JSON still
    // counts as a source and gets its error from Parse. Empty or blank text gives npos, which must
    // be ruled out before indexing.
    size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' &&
           std::filesystem::path(path).extension() == ".json";
}

std::optional<int64_t> LevelNumber(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    constexpr std::string_view kPrefix = "level_";
    // The <= also refuses the bare prefix "level_", which has no number.
    if (stem.size() <= kPrefix.size() || !stem.starts_with(kPrefix)) return std::nullopt;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(stem.data() + kPrefix.size(), stem.data() + stem.size(), n);
    // The whole rest of the stem must be the number: "level_7b" gives none, as does a value too
    // large for 64 bits. Leading zeros are accepted, so "level_007" gives 7.
    if (ec != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
    return n;
}

}  // namespace brimful::level_source
