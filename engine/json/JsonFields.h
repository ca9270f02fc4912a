#pragma once

#include <string>
#include <string_view>

#include "engine/json/JsonCodec.h"

namespace engine {

// Reads the fields of one struct from a JSON object, one at a time. A missing field keeps its current
// value; a field of the wrong shape keeps it too and writes an error line. Nothing throws.
class JsonFieldReader {
public:
    JsonFieldReader(const JsonValue& j, std::string_view typeName);

    template <class T>
    void Field(const char* name, T& field) {
        if (object_ == nullptr) return;
        auto it = object_->find(name);
        if (it == object_->end()) return;
        T value = field;
        std::string why;
        if (JsonCodec<T>::Read(*it, value, why)) {
            field = std::move(value);
        } else {
            FieldError(name, why);
        }
    }

private:
    void FieldError(const char* name, const std::string& why) const;

    const JsonValue* object_ = nullptr;
    std::string_view typeName_;
};

}  // namespace engine

// The preprocessor loop behind BRIMFUL_JSON_FIELDS: applies a macro to each of up to 256 arguments.
#define BRIMFUL_JSON_PARENS ()
#define BRIMFUL_JSON_EXPAND(...) \
    BRIMFUL_JSON_EXPAND4(BRIMFUL_JSON_EXPAND4(BRIMFUL_JSON_EXPAND4(BRIMFUL_JSON_EXPAND4(__VA_ARGS__))))
#define BRIMFUL_JSON_EXPAND4(...) \
    BRIMFUL_JSON_EXPAND3(BRIMFUL_JSON_EXPAND3(BRIMFUL_JSON_EXPAND3(BRIMFUL_JSON_EXPAND3(__VA_ARGS__))))
#define BRIMFUL_JSON_EXPAND3(...) \
    BRIMFUL_JSON_EXPAND2(BRIMFUL_JSON_EXPAND2(BRIMFUL_JSON_EXPAND2(BRIMFUL_JSON_EXPAND2(__VA_ARGS__))))
#define BRIMFUL_JSON_EXPAND2(...) \
    BRIMFUL_JSON_EXPAND1(BRIMFUL_JSON_EXPAND1(BRIMFUL_JSON_EXPAND1(BRIMFUL_JSON_EXPAND1(__VA_ARGS__))))
#define BRIMFUL_JSON_EXPAND1(...) __VA_ARGS__
#define BRIMFUL_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(BRIMFUL_JSON_EXPAND(BRIMFUL_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define BRIMFUL_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(BRIMFUL_JSON_FOR_EACH_AGAIN BRIMFUL_JSON_PARENS(macro, __VA_ARGS__))
#define BRIMFUL_JSON_FOR_EACH_AGAIN() BRIMFUL_JSON_FOR_EACH_HELPER

#define BRIMFUL_JSON_WRITE_FIELD(field)                                                  \
    brimful_json_j[#field] =                                                             \
        ::engine::JsonCodec<std::remove_cvref_t<decltype(brimful_json_v.field)>>::Write( \
            brimful_json_v.field);
#define BRIMFUL_JSON_READ_FIELD(field) brimful_json_r.Field(#field, brimful_json_v.field);

// Lists the public data fields of a struct once and gives it to_json and from_json for JsonValue: one
// object with the fields in the order listed. Reading keeps the current value of missing fields and of
// fields of the wrong shape (with an error line). Use it at namespace scope, in the struct's namespace:
//     BRIMFUL_JSON_FIELDS(Glass::Data, lockRotation, colorDataIndex, colorDataName)
#define BRIMFUL_JSON_FIELDS(Type, ...)                                                                      \
    [[maybe_unused]] inline void to_json(::engine::JsonValue& brimful_json_j, const Type& brimful_json_v) { \
        brimful_json_j = ::engine::JsonValue::object();                                                     \
        BRIMFUL_JSON_FOR_EACH(BRIMFUL_JSON_WRITE_FIELD, __VA_ARGS__)                                        \
    }                                                                                                       \
    [[maybe_unused]] inline void from_json(const ::engine::JsonValue& brimful_json_j,                       \
                                           Type& brimful_json_v) {                                          \
        ::engine::JsonFieldReader brimful_json_r(brimful_json_j, #Type);                                    \
        BRIMFUL_JSON_FOR_EACH(BRIMFUL_JSON_READ_FIELD, __VA_ARGS__)                                         \
    }
