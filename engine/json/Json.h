#pragma once

#include <string>
#include <string_view>

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonMath.h"
#include "engine/json/JsonValue.h"

namespace engine {

// Text in and out for JsonValue and for any type JsonCodec knows (structs listed with
// BRIMFUL_JSON_FIELDS, math types, scalars, lists). Numbers always use "." whatever the locale.
class Json {
public:
    // Deepest nesting of arrays and objects TryParse accepts: writing or freeing a value goes one call
    // deeper per level, so data nested a hundred thousand levels deep would overflow the stack.
    static constexpr int MaxDepth = 64;

    // Parses text. On failure returns false, leaves out unchanged and, when error is given, fills it with
    // the parser's reason (quoting at most a short excerpt of the text); nothing is logged and nothing
    // throws. Text nested deeper than MaxDepth is refused before it is parsed.
    static bool TryParse(std::string_view text, JsonValue& out, std::string* error = nullptr);
    // Whether the arrays and objects of text nest at most maxDepth deep (strings skipped); a quick scan
    // that needs no valid JSON.
    static bool WithinDepth(std::string_view text, int maxDepth = MaxDepth);

    // Compact text without spaces. Invalid UTF-8 inside strings is replaced rather than thrown on.
    static std::string Dump(const JsonValue& value);
    // Indented text, one member per line.
    static std::string DumpPretty(const JsonValue& value, int indent = 4);

    // The value as JSON.
    template <class T>
    static JsonValue ToJson(const T& value) {
        return JsonCodec<T>::Write(value);
    }
    // The value as compact text.
    template <class T>
    static std::string ToText(const T& value) {
        return Dump(ToJson(value));
    }

    // Reads the value from JSON. Missing fields keep their values; bad shapes write an error line naming
    // what (e.g. the item kind) and keep the values. Returns false when the whole value was rejected.
    template <class T>
    static bool FromJson(const JsonValue& j, T& value, std::string_view what) {
        std::string why;
        if (JsonCodec<T>::Read(j, value, why)) return true;
        ReadError(what, why);
        return false;
    }
    // Parses the text and reads the value from it; bad JSON writes an error line and keeps the values.
    template <class T>
    static bool FromText(std::string_view text, T& value, std::string_view what) {
        JsonValue j;
        std::string why;
        if (!TryParse(text, j, &why)) {
            ReadError(what, why);
            return false;
        }
        return FromJson(j, value, what);
    }

private:
    static void ReadError(std::string_view what, const std::string& why);
};

}  // namespace engine
