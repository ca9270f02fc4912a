/*
 * Tests level values against the class's bounds and words the refusal. CheckPlacement returns its
 * reason as text, so the caller decides what to do, while the other checks throw and so end the
 * caller's work unless caught. A value equal to a bound passes.
 */
#include "game/level/LevelLimits.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace brimful {
namespace {

// Each axis is tested alone, so (1000, 1000, 0) passes although it lies about 1414 units from the
// origin.
bool Within(float v) {
    return std::isfinite(v) && std::fabs(v) <= LevelLimits::MaxExtent;
}

// A number as the log shows it: short, and "1e+38" rather than 39 digits.
std::string Number(double v) {
    // %g keeps six significant digits, which fits the buffer; a value just past a bound, such as
    // 1000.0001, therefore prints as 1000.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string Triple(const engine::Vector3& v) {
    // Appended piece by piece: GCC 12 misreads a literal + temporary string as overlapping copies.
    std::string s = "(";
    s += Number(v.x);
    s += ", ";
    s += Number(v.y);
    s += ", ";
    s += Number(v.z);
    s += ")";
    return s;
}

}  // namespace

std::string LevelLimits::CheckPlacement(const engine::Vector3& position, const engine::Vector3& scale) {
    const std::string extent = Number(MaxExtent);
    // Position comes first, so when both are out of bounds only the position is reported.
    if (!Within(position.x) || !Within(position.y) || !Within(position.z))
        return "the position " + Triple(position) + " lies beyond the level's extent of " + extent + " units";
    if (!Within(scale.x) || !Within(scale.y) || !Within(scale.z))
        return "the scale " + Triple(scale) + " is beyond the level's largest scale of " + extent;
    return "";
}

void LevelLimits::CheckPoints(std::string_view kind, std::string_view field, size_t count) {
    CheckCount(kind, field, count, MaxPoints);
}

void LevelLimits::CheckCount(std::string_view kind, std::string_view field, size_t count, size_t max) {
    if (count <= max) return;
    throw std::runtime_error(std::string(kind) + " has " + std::to_string(count) + " " + std::string(field) +
                             ", more than the " + std::to_string(max) + " one item may have");
}

void LevelLimits::CheckRange(std::string_view kind, std::string_view field, double value, double min,
                             double max) {
    // A float bound keeps its float value when widened: 0.001f becomes slightly more than 0.001,
    // so a value computed as the double 0.001 would be refused.
    if (std::isfinite(value) && value >= min && value <= max) return;
    throw std::runtime_error(std::string(kind) + " " + std::string(field) + " " + Number(value) +
                             " lies outside " + Number(min) + " to " + Number(max));
}

void LevelLimits::CheckSpeed(std::string_view kind, std::string_view field, float speed) {
    // The bound holds in both directions: -100 passes, -100.5 throws.
    if (std::isfinite(speed) && std::fabs(speed) <= MaxSpeed) return;
    throw std::runtime_error(std::string(kind) + " " + std::string(field) + " " + Number(speed) +
                             " is beyond the largest speed of " + Number(MaxSpeed) + " units per second");
}

}  // namespace brimful
