/*
 * Formats numbers and fills numbered placeholders in label texts. Format scans the text once,
 * copying plain characters and handing each placeholder's pattern to FormatArg::Write. Write picks
 * a form by the value's kind and the pattern, and relies on the small helpers for fixed decimals,
 * the shortest form and digit grouping. Bad placeholders and unknown patterns are logged and still
 * produce output, so a mistake in a text does not stop the label.
 */
#include "engine/ui/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Works from the right, so an inserted comma does not shift the positions still to come.
// "-1234567" gets commas at 5 and then 2, giving "-1,234,567"; "-123" gets none, since position 1
// is not past the sign.
std::string Group(std::string digits) {
    // digits holds an optional sign and the integer part only.
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    for (int pos = static_cast<int>(digits.size()) - 3; pos > static_cast<int>(start); pos -= 3)
        digits.insert(static_cast<size_t>(pos), 1, ',');
    return digits;
}

std::string Fixed(double v, int decimals) {
    // The largest double has 309 integer digits, so with a sign, a point and 99 decimals, the most
    // ParseCount accepts, the text takes 410 characters.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // "-0" and "-0.00" read as zero.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Writes the fewest digits that read back as the same double. NaN and the infinities are handled
// first because to_chars spells them "nan" and "inf".
std::string Shortest(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// An empty count succeeds as -1, which lets the caller choose its default. The whole text must be
// a number from 0 to 99: "2x", "-1" and "100" fail.
bool ParseCount(std::string_view s, int& out) {
    if (s.empty()) {
        out = -1;
        return true;
    }
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0 || v > 99) return false;
    out = v;
    return true;
}

}  // namespace

std::string TextFormat::GroupDigits(int64_t value) {
    return Group(std::to_string(value));
}

std::string TextFormat::GroupDigits(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    std::string s = Fixed(value, decimals < 0 ? 0 : decimals);
    // Group counts from the end of its input, so the decimals are cut off first and put back
    // after: "1234.50" becomes "1,234" and ".50".
    size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    return Group(intPart) + (dot == std::string::npos ? "" : s.substr(dot));
}

std::string FormatArg::Write(std::string_view pattern) const {
    if (pattern.empty() || kind_ == Kind::Text) {
        if (kind_ == Kind::Int) return std::to_string(i_);
        if (kind_ == Kind::Float) return Shortest(d_);
        return s_;
    }
    char kind = static_cast<char>(pattern[0] | 0x20);  // letters in either case
    int count = -1;
    bool standard = (kind == 'n' || kind == 'd' || kind == 'f') && ParseCount(pattern.substr(1), count);
    if (standard) {
        if (kind == 'n') {
            int decimals = count < 0 ? 2 : count;
            // Whole-number grouping stays in integers, because a double cannot hold every value
            // beyond 2^53 exactly.
            if (kind_ == Kind::Int && decimals == 0) return TextFormat::GroupDigits(i_);
            return TextFormat::GroupDigits(kind_ == Kind::Int ? static_cast<double>(i_) : d_, decimals);
        }
        if (kind == 'f') {
            double v = kind_ == Kind::Int ? static_cast<double>(i_) : d_;
            return std::isfinite(v) ? Fixed(v, count < 0 ? 2 : count) : Shortest(v);
        }
        // 'd': integers only, padded with zeros.
        if (kind_ == Kind::Int) {
            // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude
            // does not fit the signed type. The sign is not counted in the padding: -5 with "d3"
            // gives "-005". A floating-point value with 'd' goes on to the error line below.
            uint64_t magnitude = i_ < 0 ? 0 - static_cast<uint64_t>(i_) : static_cast<uint64_t>(i_);
            std::string digits = std::to_string(magnitude);
            if (count > static_cast<int>(digits.size())) digits.insert(0, count - digits.size(), '0');
            return (i_ < 0 ? "-" : "") + digits;
        }
    }
    // A picture of zeros ("0", "0.0", "0.00"): the count of zeros after the point is the decimals.
    if (pattern.find_first_not_of("0.") == std::string_view::npos && pattern[0] == '0') {
        // "0.00" has its point at 1 and a length of 4, so it asks for 4 - 1 - 1 = 2 decimals.
        size_t dot = pattern.find('.');
        int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
        double v = kind_ == Kind::Int ? static_cast<double>(i_) : d_;
        return std::isfinite(v) ? Fixed(v, decimals) : Shortest(v);
    }
    Log::Error("Unknown number format: " + std::string(pattern));
    return kind_ == Kind::Int ? std::to_string(i_) : Shortest(d_);
}

std::string TextFormat::Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::vector<const FormatArg*> list;
    for (auto& a : args)
        list.push_back(&a);
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Doubled braces are tested before placeholders; otherwise "{{" would be read as the start
        // of one.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            Log::Error("Broken format text: " + std::string(format));
            out.append(format.substr(i));
            break;
        }
        std::string_view inside = format.substr(i + 1, close - i - 1);
        size_t colon = inside.find(':');
        std::string_view indexText = inside.substr(0, colon);
        std::string_view pattern =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        int index = -1;
        // The whole index must parse, so "{}" and "{0x}" are reported like an index out of range.
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (r.ec != std::errc() || r.ptr != indexText.data() + indexText.size() || index < 0 ||
            index >= static_cast<int>(list.size())) {
            Log::Error("Format text refers to a missing value: " + std::string(format));
            out.append(format.substr(i, close - i + 1));
        } else {
            // The scan goes on after the closing brace and does not look at the inserted text, so
            // braces inside an argument are kept as they are.
            out += list[static_cast<size_t>(index)]->Write(pattern);
        }
        i = close + 1;
    }
    return out;
}

}  // namespace engine
