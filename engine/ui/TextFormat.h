#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One value for TextFormat::Format: an integer, a floating-point number or a text.
class FormatArg {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}  // NOLINT: values read naturally
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::Float), d_(static_cast<double>(v)) {}  // NOLINT
    FormatArg(bool v) : kind_(Kind::Text), s_(v ? "True" : "False") {}  // NOLINT
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}         // NOLINT
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}     // NOLINT
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}       // NOLINT

    // The value written with a number pattern ("" for the plain form, "n0", "n2", "d3", "0.0"...).
    std::string Write(std::string_view pattern) const;

private:
    enum class Kind { Int, Float, Text };
    Kind kind_;
    int64_t i_ = 0;
    double d_ = 0.0;
    std::string s_;
};

// Number and text formatting for labels.
class TextFormat {
public:
    // An integer with a comma between groups of three digits: 1234567 → "1,234,567", -1234 → "-1,234".
    static std::string GroupDigits(int64_t value);
    // A number rounded to the given decimals with group separators: (1234.5, 2) → "1,234.50".
    static std::string GroupDigits(double value, int decimals);

    // Replaces {0}, {1}, ... by the arguments, with an optional number pattern after a colon: "{0:n0}" groups
    // digits with no decimals, "{0:nK}" with K decimals, "{0:dK}" pads an integer to K digits, "{0:fK}"
    // (or "{0:0.00}") writes K decimals. "{{" and "}}" stand for braces. A reference to a missing
    // argument or a broken brace logs an error and is written as it stands.
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        return Format(format, {FormatArg(args)...});
    }
};

}  // namespace engine
