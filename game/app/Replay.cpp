/*
 * Reads, writes and compares recorded plays. Parse accepts a file only when its keys, ranges and
 * digests agree with one another, and hands the action list to InputScript; ToJson writes the same
 * fields back. Compare sets a new play against the recording, first by the digests kept every
 * hashEvery frames and then by the parts of the end state, and words the result as one line.
 */
#include "game/app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/json/Json.h"

namespace brimful {
namespace {

// Serves as both the list of allowed keys and the list of required ones, so a key added here makes
// every file without it unreadable.
constexpr std::string_view kKeys[] = {"replay", "program",      "level",  "levelFile", "levelHash",
                                      "seed",   "frameSeconds", "screen", "frames",    "hashEvery",
                                      "hashes", "hash",         "parts",  "actions"};

// A whole number in [min, max].
bool Whole(const engine::JsonValue& j, int64_t min, int64_t max, int64_t& out) {
    if (!j.is_number_integer()) return false;
    // Unsigned values are compared before the conversion, as one above INT64_MAX would turn
    // negative in an int64_t. max must not be negative, or its own cast would make it a huge
    // bound.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(max)) return false;
    const int64_t v = j.get<int64_t>();
    if (v < min || v > max) return false;
    out = v;
    return true;
}

bool Hex(const engine::JsonValue& j, uint64_t& out) {
    return j.is_string() && WorldDigest::FromHex(j.get<std::string>(), out);
}

std::string Quoted(const std::string& s) {
    return engine::Json::Dump(engine::JsonValue(s));
}

std::string HexText(uint64_t v) {
    // Appended piece by piece: GCC 12 misreads a literal + temporary string as overlapping copies.
    std::string s = "\"";
    s += WorldDigest::Hex(v);
    s += "\"";
    return s;
}

}  // namespace

// Looks only at the first character that is not blank: a replay is an object, while a plain action
// list starts with "[". Whether the text is a valid replay is left to Parse.
bool Replay::IsReplay(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && text[i] == '{';
}

// This is 64-bit FNV-1a: XOR with the byte first, then multiply, with overflow wrapping as
// unsigned arithmetic does. No bytes at all give the starting value. Changing a constant or the
// order of the two steps changes every result, so hashes kept earlier would no longer match.
uint64_t Replay::HashBytes(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool Replay::Parse(std::string_view text, std::string_view source, Replay& out, std::string& error) {
    const std::string where(source);
    engine::JsonValue doc;
    std::string why;
    if (!engine::Json::TryParse(text, doc, &why)) {
        error = where + ": not JSON: " + why;
        return false;
    }
    if (!doc.is_object()) {
        error = where + ": a replay is a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
            error = where + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    // Once this loop is through, each doc[...] below finds its key, and the checks that follow
    // need to look only at types and ranges.
    for (std::string_view key : kKeys)
        if (!doc.contains(key)) return fail("not a replay: no \"" + std::string(key) + "\"");

    // Filled field by field and moved to out at the very end, so a failure at any check leaves out
    // as it was.
    Replay r;
    int64_t n = 0;
    if (!Whole(doc["replay"], kVersion, kVersion, n))
        return fail("\"replay\" must be " + std::to_string(kVersion) + " (the only format there is)");
    if (!doc["program"].is_string() || doc["program"].get<std::string>().empty())
        return fail("\"program\" must name the program that recorded it");
    r.program = doc["program"].get<std::string>();
    if (!Whole(doc["level"], 1, INT64_MAX, r.level))
        return fail("\"level\" must be a level number of 1 or more");
    if (!doc["levelFile"].is_string()) return fail("\"levelFile\" must be text");
    r.levelFile = doc["levelFile"].get<std::string>();
    if (!Hex(doc["levelHash"], r.levelHash)) return fail("\"levelHash\" must be 16 hex digits");
    if (!Whole(doc["seed"], 0, UINT32_MAX, n))
        return fail("\"seed\" must be a whole number from 0 to 4294967295");
    // The range check above stops at UINT32_MAX, so the cast loses nothing.
    r.seed = static_cast<uint32_t>(n);
    if (!InputScript::ReadNumber(doc["frameSeconds"], r.frameSeconds) || r.frameSeconds <= 0 ||
        r.frameSeconds > 1)
        return fail("\"frameSeconds\" must be a number above 0 and at most 1");
    const engine::JsonValue& screen = doc["screen"];
    int64_t w = 0, h = 0;
    if (!screen.is_array() || screen.size() != 2 || !Whole(screen[0], 1, 16384, w) ||
        !Whole(screen[1], 1, 16384, h))
        return fail("\"screen\" must be [width, height] in pixels, 1 to 16384 each");
    r.screenWidth = static_cast<int>(w);
    r.screenHeight = static_cast<int>(h);
    // A day of frames at a thousand a second bounds what a recording may claim.
    if (!Whole(doc["frames"], 0, 86'400'000, r.frames))
        return fail("\"frames\" must be a whole number from 0 to 86400000");
    if (!Whole(doc["hashEvery"], 1, 1'000'000, n))
        return fail("\"hashEvery\" must be a whole number from 1 to 1000000");
    r.hashEvery = static_cast<int>(n);
    const engine::JsonValue& hashes = doc["hashes"];
    // The division rounds down: 100 frames with a digest every 30 need 3, for frames 30, 60 and
    // 90, and the last 10 frames are covered by the end state alone. hashEvery was checked to be
    // at least 1, so it cannot divide by zero.
    if (!hashes.is_array() || static_cast<int64_t>(hashes.size()) != r.frames / r.hashEvery)
        return fail("\"hashes\" must be a list of one digest every " + std::to_string(r.hashEvery) +
                    " frames (" + std::to_string(r.frames / r.hashEvery) + " for " +
                    std::to_string(r.frames) + " frames)");
    for (size_t i = 0; i < hashes.size(); ++i) {
        uint64_t v = 0;
        if (!Hex(hashes[i], v)) return fail("hash " + std::to_string(i + 1) + " must be 16 hex digits");
        r.hashes.push_back(v);
    }
    uint64_t combined = 0;
    if (!Hex(doc["hash"], combined)) return fail("\"hash\" must be 16 hex digits");
    const engine::JsonValue& parts = doc["parts"];
    // Exactly four entries together with the four names leave no room for an extra key.
    if (!parts.is_object() || parts.size() != 4 || !parts.contains("bodies") || !parts.contains("drops") ||
        !parts.contains("glasses") || !parts.contains("ink") || !Hex(parts["bodies"], r.end.bodies) ||
        !Hex(parts["drops"], r.end.drops) || !Hex(parts["glasses"], r.end.glasses) ||
        !Hex(parts["ink"], r.end.ink))
        return fail("\"parts\" must hold \"bodies\", \"drops\", \"glasses\" and \"ink\", 16 hex digits each");
    // The total can be worked out from the parts, so it is compared here and not stored; ToJson
    // and Compare compute it again from end.
    if (combined != r.end.Combined())
        return fail("\"hash\" is not the digest of its \"parts\": the file was altered");
    if (!doc["actions"].is_array()) return fail("\"actions\" must be a list of actions");
    std::string actionError;
    // The actions are turned back into text so that they pass the same checks as a script file.
    if (!InputScript::Parse(engine::Json::Dump(doc["actions"]), where + ": \"actions\"", r.actions,
                            actionError)) {
        // Assigned directly because the message already starts with the source that was passed in;
        // fail would put it there twice.
        error = actionError;
        return false;
    }
    out = std::move(r);
    return true;
}

std::string Replay::ToJson() const {
    char seconds[32];
    // The shortest text that reads back to the same double, so the frame length survives saving
    // exactly. This local end hides the member of the same name, hence this->end further down.
    auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, frameSeconds);
    std::string s = "{\"replay\":" + std::to_string(kVersion) + ",\"program\":" + Quoted(program) +
                    ",\"level\":" + std::to_string(level) + ",\"levelFile\":" + Quoted(levelFile) +
                    ",\"levelHash\":" + HexText(levelHash) + ",\n\"seed\":" + std::to_string(seed) +
                    ",\"frameSeconds\":" + std::string(seconds, ec == std::errc() ? end : seconds) +
                    ",\"screen\":[" + std::to_string(screenWidth) + "," + std::to_string(screenHeight) +
                    "],\"frames\":" + std::to_string(frames) + ",\"hashEvery\":" + std::to_string(hashEvery) +
                    ",\n\"hashes\":[";
    // Breaks the line before every sixth digest after the first, at i = 6, 12 and so on.
    for (size_t i = 0; i < hashes.size(); ++i)
        s += (i ? (i % 6 == 0 ? ",\n " : ",") : "") + HexText(hashes[i]);
    s += "],\n\"hash\":" + HexText(this->end.Combined()) +
         ",\"parts\":{\"bodies\":" + HexText(this->end.bodies) + ",\"drops\":" + HexText(this->end.drops) +
         ",\"glasses\":" + HexText(this->end.glasses) + ",\"ink\":" + HexText(this->end.ink) +
         "},\n\"actions\":" + InputScript::Format(actions) + "}\n";
    return s;
}

// This object is the recording and played is the new run. Frame numbers are worked out from this
// object's hashEvery, so both must have kept digests at the same interval.
Replay::Comparison Replay::Compare(const Replay& played) const {
    Comparison c;
    // A run that stopped early has fewer digests, so only those both sides have are compared.
    const size_t n = std::min(hashes.size(), played.hashes.size());
    for (size_t i = 0; i < n; ++i) {
        // The first digest belongs to frame hashEvery, not to frame 0: with 60, index 2 stands for
        // frame 180.
        const int64_t frame = static_cast<int64_t>(i + 1) * hashEvery;
        if (hashes[i] != played.hashes[i]) {
            c.firstFrame = frame;
            break;
        }
        c.lastSame = frame;
    }
    // Matching digests are not enough: the frames after the last one show up only in the end
    // state, and a run of another length ends at a different frame.
    if (c.firstFrame < 0 && played.frames == frames && played.end == end) {
        c.same = true;
        c.line = "replay: the world matches the recording at frame " + std::to_string(frames) + " (hash " +
                 WorldDigest::Hex(end.Combined()) + ")";
        return c;
    }
    // With different lengths the two end states belong to different frames, so their parts are not
    // compared.
    if (played.frames != frames) {
        c.line = "replay: MISMATCH: the play ran " + std::to_string(played.frames) +
                 " frames, the recording " + std::to_string(frames);
        if (c.firstFrame >= 0) c.line += "; the world first differs at frame " + std::to_string(c.firstFrame);
        return c;
    }
    if (c.firstFrame < 0) {
        // Every kept digest matched: the difference lies after the last one.
        c.firstFrame = frames;
    }
    // Stays empty when the end states agree and only an earlier digest differed; the line then
    // leaves out its "differing" part.
    std::string parts;
    if (played.end.bodies != end.bodies) parts += " bodies";
    if (played.end.drops != end.drops) parts += " drops";
    if (played.end.glasses != end.glasses) parts += " glasses";
    if (played.end.ink != end.ink) parts += " ink";
    c.line = "replay: MISMATCH: the world first differs at frame " + std::to_string(c.firstFrame) +
             " (frames checked every " + std::to_string(hashEvery) + "; " +
             (c.lastSame > 0 ? "frame " + std::to_string(c.lastSame) + " still matched"
                             : "no kept frame matched") +
             "); at the end (frame " + std::to_string(frames) + ") hash " +
             WorldDigest::Hex(played.end.Combined()) + ", recorded " + WorldDigest::Hex(end.Combined()) +
             (parts.empty() ? "" : "; differing:" + parts);
    return c;
}

}  // namespace brimful
