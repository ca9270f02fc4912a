#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace brimful {

// Reads an item's data string (a JSON object of its public fields) into data. Fields that are missing
// keep their values; a field of the wrong shape keeps its value with an error line. Text that is not a
// JSON object is malformed level data: it throws, and the stage ends the load with an error. check, when
// given, sees the data read before it is taken and throws to refuse it (a level limit).
template <class T, class Check = void (*)(const T&)>
void ReadItemData(const std::string& text, T& data, std::string_view kind, Check check = nullptr) {
    engine::JsonValue j;
    std::string why;
    if (!engine::Json::TryParse(text, j, &why) || !j.is_object())
        throw std::runtime_error(std::string(kind) + " data is not a JSON object: " +
                                 (why.empty() ? engine::Log::Excerpt(text) : why));
    T read = data;
    if (!engine::Json::FromJson(j, read, kind))
        throw std::runtime_error(std::string(kind) + " data cannot be read");
    if constexpr (!std::is_pointer_v<Check>)
        check(read);
    else if (check)
        check(read);
    data = std::move(read);
}

}  // namespace brimful
