#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace brimful {

// Named values that may be changed remotely: code registers each with a default, the services controller
// refreshes them all from the ad-mediation kit's remote configuration once it is up, and the last value
// of each lives in the settings store under "RemoteVars_" + id, so that it holds from the next start on.
// Values are held as text and converted on each read. Main thread only.
class RemoteVars {
public:
    // The reader Load asks for each variable: (id, current value) → new value.
    using Reader = std::function<std::string(const std::string& id, const std::string& current)>;

    // "RemoteVars_" + id.
    static std::string GetSecurePrefsKey(std::string_view id);

    // Registers a variable: its value is the text stored under its key when there is one, else the
    // default as text. Registering an id twice is an error (logged; the first registration stays).
    template <class T>
    static void Add(std::string_view id, const T& defaultValue) {
        AddText(id, ToText(defaultValue));
    }
    // The current value as T; an unknown id logs "RemoteVars <id> does not exist." and gives T's default.
    // A text that does not convert to T is logged and gives T's default too.
    template <class T>
    static T Get(std::string_view id) {
        const std::string* text = Find(id);
        if (!text) return T{};
        return FromText<T>(id, *text);
    }
    // Sets the value and stores it; an unknown id logs the same error and changes nothing.
    template <class T>
    static void ForceSet(std::string_view id, const T& value) {
        SetText(id, ToText(value));
    }
    // Refreshes every variable through the reader and stores each new value. Needs the store to be
    // initialised (else "RemoteVars requires SecurePrefs to be initialized." and nothing changes).
    static void Load(const Reader& reader);
    // Forgets every registered variable; stored values stay in the store.
    static void Clear();
    // Whether the id is registered.
    static bool Has(std::string_view id);
    // The current value as text, or nullptr for an unknown id (logged).
    static const std::string* Find(std::string_view id);

    static void AddText(std::string_view id, std::string text);
    static void SetText(std::string_view id, std::string text);

    // Text forms: numbers in their plain decimal form, bools "True"/"False" (as the store writes them).
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_arithmetic_v<T>)
            return NumberText(value);
        else
            return std::string(value);
    }

private:
    template <class T>
    static std::string NumberText(T value) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return ec == std::errc() ? std::string(buf, end) : std::string("0");
    }
    template <class T>
    static T FromText(std::string_view id, const std::string& text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (text == "True" || text == "true") return true;
            if (text == "False" || text == "false") return false;
            BadText(id, text);
            return false;
        } else {
            static_assert(std::is_arithmetic_v<T>, "RemoteVars holds numbers, bools and texts");
            // Blanks around a number are allowed, as the standard conversions allow them.
            std::string_view s = Trim(text);
            T out{};
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
            if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) {
                BadText(id, text);
                return T{};
            }
            return out;
        }
    }
    static std::string_view Trim(std::string_view s);
    static void BadText(std::string_view id, const std::string& text);

    static std::map<std::string, std::string, std::less<>>& Vars();
};

}  // namespace brimful
