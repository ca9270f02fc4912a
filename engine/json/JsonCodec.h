#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonValue.h"

namespace engine {

// The double whose shortest decimal form is the float's shortest decimal form, so that 0.1f is written
// as 0.1 rather than 0.10000000149011612. Not-finite values are passed through.
double ShortestDouble(float value);

// How one C++ type is written to and read from JSON. Write never fails. Read returns false with a reason
// ("expected a number, got string") when the JSON has the wrong shape, leaving out unchanged.
// The primary template serves structs that have to_json/from_json found by argument-dependent lookup,
// as BRIMFUL_JSON_FIELDS provides.
template <class T, class Enable = void>
struct JsonCodec {
    static JsonValue Write(const T& value) {
        JsonValue j;
        to_json(j, value);
        return j;
    }
    static bool Read(const JsonValue& j, T& out, std::string& why) {
        if (!j.is_object()) {
            why = std::string("expected an object, got ") + j.type_name();
            return false;
        }
        from_json(j, out);
        return true;
    }
};

// Raw JSON, kept as it is.
template <>
struct JsonCodec<JsonValue> {
    static JsonValue Write(const JsonValue& value) { return value; }
    static bool Read(const JsonValue& j, JsonValue& out, std::string&) {
        out = j;
        return true;
    }
};

template <>
struct JsonCodec<bool> {
    static JsonValue Write(bool value) { return value; }
    static bool Read(const JsonValue& j, bool& out, std::string& why) {
        if (!j.is_boolean()) {
            why = std::string("expected a boolean, got ") + j.type_name();
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

// Integers of any width. A number written with a fraction part of zero (3.0) is accepted; a fraction or
// a value beyond the type's range is not.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static JsonValue Write(T value) { return value; }
    static bool Read(const JsonValue& j, T& out, std::string& why) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (!std::in_range<T>(v)) return OutOfRange(j, why);
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if (!std::in_range<T>(v)) return OutOfRange(j, why);
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            const double v = j.get<double>();
            if (std::trunc(v) != v) {
                why = "expected an integer, got " + j.dump();
                return false;
            }
            // The bounds as doubles: the upper one rounds up to a power of two, hence the strict test.
            if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)) {
                return OutOfRange(j, why);
            }
            out = static_cast<T>(v);
            return true;
        }
        why = std::string("expected an integer, got ") + j.type_name();
        return false;
    }

private:
    static bool OutOfRange(const JsonValue& j, std::string& why) {
        why = "the integer " + j.dump() + " is out of range";
        return false;
    }
};

template <>
struct JsonCodec<float> {
    static JsonValue Write(float value) { return ShortestDouble(value); }
    static bool Read(const JsonValue& j, float& out, std::string& why) {
        if (!j.is_number()) {
            why = std::string("expected a number, got ") + j.type_name();
            return false;
        }
        const double v = j.get<double>();
        if (std::abs(v) > std::numeric_limits<float>::max()) {
            why = "the number " + j.dump() + " is out of range";
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
};

template <>
struct JsonCodec<double> {
    static JsonValue Write(double value) { return value; }
    static bool Read(const JsonValue& j, double& out, std::string& why) {
        if (!j.is_number()) {
            why = std::string("expected a number, got ") + j.type_name();
            return false;
        }
        out = j.get<double>();
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static JsonValue Write(const std::string& value) { return value; }
    static bool Read(const JsonValue& j, std::string& out, std::string& why) {
        if (!j.is_string()) {
            why = std::string("expected a string, got ") + j.type_name();
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

// Enumerations as their integer values.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static JsonValue Write(T value) { return JsonCodec<Underlying>::Write(static_cast<Underlying>(value)); }
    static bool Read(const JsonValue& j, T& out, std::string& why) {
        Underlying v{};
        if (!JsonCodec<Underlying>::Read(j, v, why)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

// Lists as arrays. Reading replaces the whole list; one bad element rejects the list.
template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static JsonValue Write(const std::vector<T, A>& value) {
        JsonValue j = JsonValue::array();
        for (const auto& e : value)
            j.push_back(JsonCodec<T>::Write(e));
        return j;
    }
    static bool Read(const JsonValue& j, std::vector<T, A>& out, std::string& why) {
        if (!j.is_array()) {
            why = std::string("expected an array, got ") + j.type_name();
            return false;
        }
        std::vector<T, A> list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            T e{};
            if (!JsonCodec<T>::Read(j[i], e, why)) {
                why = "element " + std::to_string(i) + ": " + why;
                return false;
            }
            list.push_back(std::move(e));
        }
        out = std::move(list);
        return true;
    }
};

}  // namespace engine
