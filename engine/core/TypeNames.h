#pragma once

#include <string>
#include <string_view>

namespace engine {

// Qualified type names: the names by which files and templates refer to component types. A qualified
// name is a prefix the application sets at start-up (its namespace, such as "Game.") followed by the
// component's class name. Until a prefix is set, qualified and class names are the same.
class TypeNames {
public:
    // Sets the prefix of every qualified name.
    static void SetPrefix(std::string prefix);
    static const std::string& Prefix();
    // The qualified name of a class name.
    static std::string Qualify(std::string_view className);
    // Whether qualifiedName is the qualified name of className.
    static bool Matches(std::string_view qualifiedName, std::string_view className);
};

}  // namespace engine
