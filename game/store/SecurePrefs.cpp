/*
 * Keeps typed values as enciphered text in one process-wide map and moves that map to and from a
 * file. A setter turns its value into text, and Set enciphers key and text; a getter enciphers the
 * key to find the entry, deciphers the text and parses it. Serialize and Deserialize carry the
 * already enciphered pairs through a second cipher, with LoadFile and SaveFile around them. Init
 * must succeed first: until then setters log and drop their value, getters give defaults, and
 * Deserialize throws.
 */
#include "game/store/SecurePrefs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/crypto/AesEcb.h"
#include "engine/crypto/Base64.h"

namespace brimful {
namespace {

// enciphered key → enciphered value. A sorted map: the save file lists entries in its order, which keeps
// the file the same for the same contents.
struct Store {
    bool initialized = false;
    std::map<std::string, std::string, std::less<>> dict;
    engine::AesEcb valueCipher;
    engine::AesEcb fileCipher;
    // Only ever counted up, even by Reset, so a number remembered by a cache does not come round
    // again after the store is emptied.
    uint64_t generation = 0;
};

// Built on first use, so it does not depend on the order in which other files' globals are
// constructed.
Store& S() {
    static Store store;
    return store;
}

// A view, not a copy: the bytes are good only while text lives.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// UTF-8 bytes → value cipher → Base64.
std::string Encipher(std::string_view text) {
    // Lookups depend on equal text giving equal output, which ECB mode does because it uses no
    // random start value. With a randomized mode Get, HasKey and DeleteKey would no longer find a
    // stored key.
    auto bytes = S().valueCipher.Encrypt(AsBytes(text));
    return bytes ? engine::Base64::Encode(*bytes) : std::string();
}

std::optional<std::string> Decipher(std::string_view text) {
    auto bytes = engine::Base64::Decode(text);
    if (!bytes) return std::nullopt;
    auto plain = S().valueCipher.Decrypt(*bytes);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

// Guards the calls that change the map. Reads before Init skip it and quietly give the default
// instead.
bool Ready(std::string_view operation) {
    if (S().initialized) return true;
    engine::Log::Error("SecurePrefs." + std::string(operation) + " called before SecurePrefs.Init");
    return false;
}

// Writing a key again hits the same entry, because its enciphered form is the same. The generation
// is not raised here, so a cache in front of the store must take in its own writes.
void Set(std::string_view key, std::string_view text) {
    if (!Ready("Set")) return;
    S().dict.insert_or_assign(Encipher(key), Encipher(text));
}

// The stored plain text of key, or none when absent (or unreadable, which is logged).
std::optional<std::string> Get(std::string_view key) {
    if (!S().initialized) return std::nullopt;
    auto it = S().dict.find(Encipher(key));
    if (it == S().dict.end()) return std::nullopt;
    auto text = Decipher(it->second);
    if (!text)
        engine::Log::Error("SecurePrefs: the stored value of \"" + std::string(key) +
                           "\" cannot be deciphered");
    return text;
}

void WrongKind(std::string_view key, const char* kind) {
    // The value itself stays out of the log.
    engine::Log::Error("SecurePrefs: the stored value of \"" + std::string(key) + "\" is not " + kind);
}

// Accepts the text only when the whole of it is one number in range. "12x" stops at the x, so p is
// not end and the result is 0 with an error line; "3000000000" is fine for a long but out of range
// for an int, which also gives 0.
template <class Int>
Int GetInteger(std::string_view key, const char* kind) {
    auto text = Get(key);
    if (!text) return 0;
    Int v = 0;
    const char* end = text->data() + text->size();
    auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end || text->empty()) {
        WrongKind(key, kind);
        return 0;
    }
    return v;
}

// Reads the next line of text from pos; a line ends at "\n", "\r\n" or "\r". None when the text is used up.
std::optional<std::string_view> ReadLine(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    // A plain scan: find_first_of with a set calls memchr once per character, which made loading a save
    // of a thousand keys ten times slower than writing it.
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) {
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        ++pos;
    }
    return line;
}

// Whether a line is an enciphered text: Base64 of whole cipher blocks. Checking this turns garbage from a
// wrong file key that happens to end in valid padding into a clear failure instead of junk entries.
bool IsCipherText(std::string_view line) {
    // The text "5" is padded to one 16-byte block, which is 24 Base64 characters. An empty line
    // fails here, so a stray blank line in a save counts as damage.
    auto bytes = engine::Base64::Decode(line);
    return bytes && !bytes->empty() && bytes->size() % engine::AesEcb::BlockSize == 0;
}

// Drops the temporary file of a failed save and reports the failure.
[[noreturn]] void FailWrite(const std::filesystem::path& tmp, const std::string& what, int err) {
    // The caller passes err in because the removal below may change errno. A failed removal is
    // ignored, so the error reported stays that of the save itself.
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw SecurePrefsError(what + ": " + std::strerror(err));
}

}  // namespace

// Empties the store before looking at the keys, so a failed second Init loses the earlier entries
// too. Both keys are tried before returning, so two bad keys give two error lines.
bool SecurePrefs::Init(std::string_view key, std::string_view serializeKey) {
    Store& s = S();
    s.initialized = false;
    s.dict.clear();
    ++s.generation;
    bool ok = true;
    if (!s.valueCipher.SetKey(AsBytes(key))) {
        engine::Log::Error(
            "SecurePrefs: the value cipher key must be 16, 24 or 32 bytes long in UTF-8, not " +
            std::to_string(key.size()));
        ok = false;
    }
    if (!s.fileCipher.SetKey(AsBytes(serializeKey))) {
        engine::Log::Error("SecurePrefs: the file cipher key must be 16, 24 or 32 bytes long in UTF-8, not " +
                           std::to_string(serializeKey.size()));
        ok = false;
    }
    if (!ok) {
        s.valueCipher.SetKey({});
        s.fileCipher.SetKey({});
        return false;
    }
    // Set last: the other functions take this flag to mean that both ciphers have a key.
    s.initialized = true;
    return true;
}

bool SecurePrefs::IsInitialized() {
    return S().initialized;
}

void SecurePrefs::Reset() {
    Store& s = S();
    s.initialized = false;
    s.dict.clear();
    ++s.generation;
    s.valueCipher.SetKey({});
    s.fileCipher.SetKey({});
}

// Integers are stored as plain decimal text with no mark of their kind, so GetLong can read what
// SetInt wrote, and GetInt what SetLong wrote if it fits in 32 bits.
void SecurePrefs::SetInt(std::string_view key, int32_t value) {
    Set(key, std::to_string(value));
}
void SecurePrefs::SetLong(std::string_view key, int64_t value) {
    Set(key, std::to_string(value));
}
void SecurePrefs::SetFloat(std::string_view key, float value) {
    Set(key, FormatFloat(value));
}
void SecurePrefs::SetBool(std::string_view key, bool value) {
    Set(key, FormatBool(value));
}
void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}

int32_t SecurePrefs::GetInt(std::string_view key) {
    return GetInteger<int32_t>(key, "an int");
}
int64_t SecurePrefs::GetLong(std::string_view key) {
    return GetInteger<int64_t>(key, "a long");
}

float SecurePrefs::GetFloat(std::string_view key) {
    auto text = Get(key);
    if (!text) return 0.0f;
    auto v = ParseFloat(*text);
    if (!v) {
        WrongKind(key, "a float");
        return 0.0f;
    }
    return *v;
}

bool SecurePrefs::GetBool(std::string_view key) {
    auto text = Get(key);
    if (!text) return false;
    auto v = ParseBool(*text);
    if (!v) {
        WrongKind(key, "a bool");
        return false;
    }
    return *v;
}

// Makes no check of the kind: a value written by SetBool comes back as "True" or "False".
std::string SecurePrefs::GetString(std::string_view key) {
    return Get(key).value_or(std::string());
}

// An absent key counts as 0, so the first call stores delta itself.
int64_t SecurePrefs::AddLong(std::string_view key, int64_t delta) {
    // Wraps like the 64-bit sum it stands for instead of overflowing into undefined behaviour.
    auto sum = static_cast<int64_t>(static_cast<uint64_t>(GetLong(key)) + static_cast<uint64_t>(delta));
    SetLong(key, sum);
    return sum;
}

// Looks only at the key, so it is also true for an entry whose value cannot be deciphered.
bool SecurePrefs::HasKey(std::string_view key) {
    return S().initialized && S().dict.find(Encipher(key)) != S().dict.end();
}

void SecurePrefs::DeleteKey(std::string_view key) {
    if (!Ready("DeleteKey")) return;
    S().dict.erase(Encipher(key));
    // Raised even when the key was absent, which costs a cache no more than a needless reread.
    ++S().generation;
}

uint64_t SecurePrefs::Generation() {
    return S().generation;
}

int SecurePrefs::Count() {
    return static_cast<int>(S().dict.size());
}

// Writes each entry as a key line and a value line, then enciphers the whole. The pairs go out as
// they are held, so this relies on Base64 text having no line breaks in it. The reserved size
// counts the two line ends: a 24-character key with a 24-character value takes 50 bytes.
std::optional<std::vector<uint8_t>> SecurePrefs::Serialize() {
    Store& s = S();
    if (!s.initialized) return std::nullopt;
    std::string text;
    size_t size = 0;
    for (auto& [k, v] : s.dict)
        size += k.size() + v.size() + 2;
    text.reserve(size);
    for (auto& [k, v] : s.dict) {
        text += k;
        text += '\n';
        text += v;
        text += '\n';
    }
    return s.fileCipher.Encrypt(AsBytes(text));
}

void SecurePrefs::Deserialize(std::span<const uint8_t> bytes) {
    Store& s = S();
    if (!s.initialized) throw SecurePrefsError("the store is not initialized");
    // Cleared before the bytes are deciphered, so a save that cannot be deciphered leaves an empty
    // store, not the earlier contents. The generation goes up here as well, so caches notice even
    // when an exception follows.
    s.dict.clear();
    ++s.generation;
    auto plain = s.fileCipher.Decrypt(bytes);
    if (!plain)
        throw SecurePrefsError("the save data cannot be deciphered (damaged, or written with another key)");
    // The lines read below are views into plain, so plain has to stay alive until the loop ends;
    // the map gets its own copies.
    std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    size_t pos = 0;
    int entry = 0;
    while (auto keyLine = ReadLine(text, pos)) {
        ++entry;
        auto valueLine = ReadLine(text, pos);
        if (!valueLine) throw SecurePrefsError("entry " + std::to_string(entry) + " has a key but no value");
        // Checks the form only and deciphers nothing. Entries written under another value key
        // therefore load, but their keys no longer match what Encipher makes, and lookups treat
        // them as absent.
        if (!IsCipherText(*keyLine) || !IsCipherText(*valueLine))
            throw SecurePrefsError("entry " + std::to_string(entry) + " is not enciphered text");
        // emplace never overwrites, so a repeated key shows up as a failed insert instead of
        // silently replacing the first value.
        if (!s.dict.emplace(std::string(*keyLine), std::string(*valueLine)).second)
            throw SecurePrefsError("entry " + std::to_string(entry) + " repeats an earlier key");
    }
}

// The file is read in full before Deserialize touches the map, so a missing or unreadable file
// leaves the current entries in place.
bool SecurePrefs::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SecurePrefsError("cannot open " + path.string() + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SecurePrefsError("cannot read " + path.string());
    Deserialize(bytes);
    return true;
}

bool SecurePrefs::SaveFile(const std::filesystem::path& path) {
    // Done before any file is opened, so a call before Init leaves nothing on disk.
    auto bytes = Serialize();
    if (!bytes) return false;
    std::filesystem::path tmp = path;
    // Appends to the whole name, so "a.dat" becomes "a.dat.tmp" in the same folder. The rename
    // below needs that, as it cannot cross file systems.
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) FailWrite(tmp, "cannot create " + tmp.string(), errno);
    bool written = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
    // Kept now because the calls that follow can overwrite errno.
    int err = errno;
    // Flushed to the disk before the rename, so the new name never points at a half-written file.
    if (written && (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)) {
        written = false;
        err = errno;
    }
    // Closed even after a failed write, so the handle is not leaked. An error from closing counts
    // only when nothing failed earlier, which keeps the first cause in the message.
    if (std::fclose(f) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) FailWrite(tmp, "cannot write " + tmp.string(), err);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) FailWrite(tmp, "cannot replace " + path.string(), errno);
    return true;
}

std::optional<std::filesystem::path> SecurePrefs::KeepDamagedFile(
    const std::filesystem::path& path, std::chrono::system_clock::time_point failedAt, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::string prefix = path.filename().string() + ".damaged-";
    std::time_t t = std::chrono::system_clock::to_time_t(failedAt);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path copy = path;
    copy.replace_filename(prefix + stamp);
    // Two failures within the same second share a stamp, so a number is added until the name is
    // free; otherwise the rename would replace the earlier copy.
    for (int n = 2; fs::exists(copy, ec); ++n)
        copy.replace_filename(prefix + stamp + "-" + std::to_string(n));
    // A rename, not a copy: the bytes stay exactly as they were, and nothing later writes to that name.
    fs::rename(path, copy, ec);
    if (ec) {
        engine::Log::Error("SecurePrefs: cannot keep the damaged save " + path.string() + " as " +
                           copy.string() + ": " + ec.message());
        return std::nullopt;
    }
    // The stamps sort by time; the oldest copies beyond keep go.
    std::vector<fs::path> copies;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder
    // stands in for it.
    for (fs::directory_iterator it(copy.parent_path().empty() ? fs::path(".") : copy.parent_path(), ec), end;
         !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) copies.push_back(it->path());
    std::sort(copies.begin(), copies.end());
    // With 7 copies and keep at 5, i runs over 0 and 1 and the two oldest go. Adding on the left
    // avoids an unsigned subtraction that would wrap when there are fewer copies than keep. A keep
    // below 1 counts as 1.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 1)) < copies.size(); ++i)
        fs::remove(copies[i], ec);
    return copy;
}

std::string SecurePrefs::FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string SecurePrefs::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // std::to_chars ignores the locale, so "." stays the separator under a "," locale.
    char buf[32];
    // Seven digits do not hold every float exactly: 16777216 becomes "1.677722E+07" and reads back
    // as 16777220.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    std::string text(buf, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::optional<bool> SecurePrefs::ParseBool(std::string_view text) {
    // word must be given in lower case, since only text is lowered. The cast matters because
    // tolower is undefined for negative char values.
    auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return std::nullopt;
}

std::optional<float> SecurePrefs::ParseFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float v = 0.0f;
    const char* end = text.data() + text.size();
    // from_chars also takes "NaN", "Infinity" and "-Infinity" in any letter case, so what
    // FormatFloat writes for them can be read back. Leading blanks, a leading "+", trailing
    // characters as in "1.5f" and numbers out of range give none.
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

}  // namespace brimful
