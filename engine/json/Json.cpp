/*
 * Turns text into JsonValue and back, and writes the error lines for the templates in the JSON
 * headers. Parse exceptions end in TryParse as a false result with a reason, which FromText hands
 * to ReadError. JsonFieldReader logs for itself, so one bad field does not fail the whole read.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    // The shortest text that reads back as this float, read back as a double: both conversions are
    // exact and locale-free.
    char buffer[32];
    // to_chars writes no terminator, so written.ptr marks where reading must stop.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

JsonFieldReader::JsonFieldReader(const JsonValue& j, std::string_view typeName) : typeName_(typeName) {
    if (j.is_object()) {
        object_ = &j;
    } else {
        // object_ stays null here, which makes every later Field call return without touching the
        // struct.
        Log::Error("JSON: " + std::string(typeName) + " expected an object, got " + j.type_name());
    }
}

void JsonFieldReader::FieldError(const char* name, const std::string& why) const {
    Log::Error("JSON: field \"" + std::string(name) + "\" of " + std::string(typeName_) + ": " + why);
}

bool Json::WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 64th open bracket passes and the 65th fails.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool Json::TryParse(std::string_view text, JsonValue& out, std::string* error) {
    if (!WithinDepth(text)) {
        if (error != nullptr)
            *error = "arrays and objects nested deeper than " + std::to_string(MaxDepth) + " levels";
        return false;
    }
    try {
        // The assignment happens only after parse returns, so an exception leaves out as it was.
        out = JsonValue::parse(text);
        return true;
    } catch (const std::exception& e) {
        if (error != nullptr) {
            // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where and why.
            std::string message = e.what();
            if (auto close = message.find("] ");
                message.starts_with("[json.exception.") && close != std::string::npos) {
                // The bracket and the space after it go too: a prefix with ] at index 31 loses 33
                // characters.
                message.erase(0, close + 2);
            }
            // The reason quotes the last token read, which can be a whole megabyte-long string.
            *error = Log::Excerpt(message, 200);
        }
        return false;
    }
}

std::string Json::Dump(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

std::string Json::DumpPretty(const JsonValue& value, int indent) {
    return value.dump(indent, ' ', false, JsonValue::error_handler_t::replace);
}

void Json::ReadError(std::string_view what, const std::string& why) {
    Log::Error("JSON: cannot read " + std::string(what) + ": " + why);
}

}  // namespace engine
