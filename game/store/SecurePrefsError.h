#pragma once

#include <stdexcept>
#include <string>

namespace brimful {

// Raised by the store when save data cannot be read back (damaged, cut short, or written with other
// cipher keys) or a save file cannot be read or written. The message never holds keys or stored values.
class SecurePrefsError : public std::runtime_error {
public:
    explicit SecurePrefsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace brimful
