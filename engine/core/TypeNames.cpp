/*
 * Joins one process-wide prefix to class names and checks such joined names. Names qualified under
 * one prefix stop matching once a different one is set.
 */
#include "engine/core/TypeNames.h"

#include <utility>

namespace engine {

namespace {
// Built on first use, so static initialisers elsewhere can already call in.
std::string& PrefixStorage() {
    static std::string prefix;
    return prefix;
}
}  // namespace

void TypeNames::SetPrefix(std::string prefix) {
    PrefixStorage() = std::move(prefix);
}

const std::string& TypeNames::Prefix() {
    return PrefixStorage();
}

std::string TypeNames::Qualify(std::string_view className) {
    std::string name = PrefixStorage();
    name += className;
    return name;
}

bool TypeNames::Matches(std::string_view qualifiedName, std::string_view className) {
    const std::string& prefix = PrefixStorage();
    return qualifiedName.size() == prefix.size() + className.size() && qualifiedName.starts_with(prefix) &&
           qualifiedName.substr(prefix.size()) == className;
}

}  // namespace engine
