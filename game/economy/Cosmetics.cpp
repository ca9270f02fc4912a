/*
 * Keeps the glass skins in a fixed list built on first use, while what the player owns and wears
 * lives in SecurePrefs under keys made here from kind and id. Ownership is either a permanent key
 * or a duration with its start, and HasItem accepts either one. UseItem stores the worn id and
 * raises GlassWorn; listeners are expected to come back through GetUsedGlass, which turns the
 * stored id into a skin to show. The first list entry is the fallback throughout, so its place
 * matters.
 */
#include "game/economy/Cosmetics.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/store/SecurePrefs.h"

namespace brimful {

namespace {

// Seconds between 0001-01-01 and 1970-01-01 (UTC), the offset of the store's time values.
constexpr int64_t kEpochOffset = 62135596800;

int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + kEpochOffset;
}

int64_t (*g_clock)() = &SystemNow;

// The last unknown worn id warned about: the worn skin is asked for by every glass, every time one wakes.
std::string g_warnedWornId;

std::vector<CosmeticGlass> BuildCatalogue() {
    const engine::Color white = engine::Color::White();
    std::vector<CosmeticGlass> all;
    all.reserve(12);
    // The four face names follow the constructor's order: eyes open, eyes closed, excited, happy.
    // The class declares its happy field before the excited one, so following the field order here
    // would swap those two faces.
    all.emplace_back("glass-boy", 0, white, "glass_outline", "Water_emote_boy-01", "Water_emote_boy-02",
                     "Water_emote_boy-03", "Water_emote_boy-04");
    all.emplace_back("glass-girl", -1, white, "glass_outline", "Water_emote_girl-01", "Water_emote_girl-02",
                     "Water_emote_girl-03", "Water_emote_girl-04");
    const std::pair<const char*, int32_t> themed[] = {
        {"dog", -1},    {"penguin", -1},  {"angel", 250},     {"bear", 250},    {"secretagent", 250},
        {"beach", 500}, {"pharaoh", 500}, {"gentleman", 500}, {"hawaii", 1000}, {"eskimo", 1000}};
    // For "dog" this gives the id "glass-dog", the outline "dog_ornament_outline" and faces such
    // as "dog_blink".
    for (const auto& [theme, price] : themed)
        all.emplace_back(std::string("glass-") + theme, price, white, std::string(theme));
    return all;
}

}  // namespace

const std::vector<CosmeticGlass>& Cosmetics::AllGlasses() {
    static const std::vector<CosmeticGlass> all = BuildCatalogue();
    return all;
}

void Cosmetics::Initialize() {
    const CosmeticGlass& first = AllGlasses().front();
    // The check keeps a later start from overwriting the player's choice: once the default is
    // owned, the worn id is left alone.
    if (!HasItem(Type::Glass, first.Id())) {
        UnlockItem(Type::Glass, first.Id());
        UseItem(Type::Glass, first.Id());
    }
}

bool Cosmetics::IsGlass(std::string_view id) {
    const auto& all = AllGlasses();
    return std::any_of(all.begin(), all.end(), [id](const CosmeticGlass& g) { return g.Id() == id; });
}

std::string Cosmetics::TypeToString(Type type) {
    switch (type) {
        case Type::Glass:
            return "glass";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string Cosmetics::CosmeticKey(Type type, std::string_view id) {
    return "cosmetic_" + TypeToString(type) + "_" + std::string(id);
}
std::string Cosmetics::CosmeticUsedKey(Type type) {
    return "cosmetic_used_" + TypeToString(type);
}
std::string Cosmetics::CosmeticLimitedDurationKey(Type type, std::string_view id) {
    return CosmeticKey(type, id) + "_limited_duration";
}
std::string Cosmetics::CosmeticLimitedStartKey(Type type, std::string_view id) {
    return CosmeticKey(type, id) + "_limited_start";
}

void Cosmetics::UnlockItem(Type type, std::string_view id) {
    SecurePrefs::SetInt(CosmeticKey(type, id), 1);
}
void Cosmetics::UnlockItem(Type type, std::string_view id, int64_t duration) {
    // A new limited unlock replaces the old one rather than adding to it: with 300 seconds left, a
    // further 60 leaves 60.
    SecurePrefs::SetLong(CosmeticLimitedDurationKey(type, id), duration);
    SecurePrefs::SetLong(CosmeticLimitedStartKey(type, id), NowSeconds());
}
void Cosmetics::UseItem(Type type, std::string_view id) {
    const std::string before = SecurePrefs::GetString(CosmeticUsedKey(type));
    SecurePrefs::SetString(CosmeticUsedKey(type), id);
    // Only a change is told: a glass that hears it asks for the worn skin again, and that repair (wearing
    // the default skin) must not tell it anew while the default is not owned or the store is closed.
    if (type != Type::Glass || SecurePrefs::GetString(CosmeticUsedKey(type)) == before) return;
    // A bad id stored again later is worth a warning again.
    g_warnedWornId.clear();
    GlassWorn().Invoke(std::string(id));
}

Event<const std::string&>& Cosmetics::GlassWorn() {
    static Event<const std::string&> worn;
    return worn;
}

bool Cosmetics::HasItem(Type type, std::string_view id) {
    if (SecurePrefs::HasKey(CosmeticKey(type, id))) return true;
    const int64_t duration = SecurePrefs::GetLong(CosmeticLimitedDurationKey(type, id));
    const int64_t start = SecurePrefs::GetLong(CosmeticLimitedStartKey(type, id));
    // The end second is excluded: with start 1000 and duration 60 the item is owned at 1059 (59 <
    // 60) and lapsed at 1060.
    return NowSeconds() - start < duration;
}

// Looks at the limited record only, so 0 says nothing about a permanent unlock.
int64_t Cosmetics::GetUnlockLimitedDuration(Type type, std::string_view id) {
    const int64_t left = SecurePrefs::GetLong(CosmeticLimitedDurationKey(type, id)) +
                         SecurePrefs::GetLong(CosmeticLimitedStartKey(type, id)) - NowSeconds();
    return left > 0 ? left : 0;
}

const CosmeticGlass& Cosmetics::GetGlass(std::string_view id) {
    for (const CosmeticGlass& g : AllGlasses())
        if (g.Id() == id) return g;
    return AllGlasses().front();
}

const CosmeticGlass& Cosmetics::GetUsedGlass() {
    const std::string worn = SecurePrefs::GetString(CosmeticUsedKey(Type::Glass));
    if (!worn.empty() && !IsGlass(worn) && worn != g_warnedWornId) {
        g_warnedWornId = worn;
        engine::Log::Warning("Worn glass skin " + engine::Log::Excerpt(worn) +
                             " is not in the catalogue; wearing " + AllGlasses().front().Id());
    }
    const CosmeticGlass& g = GetGlass(worn);
    // For an unknown id g is already the default skin, so when that is owned the method returns
    // here and the stored id is not overwritten. Only a skin that is not owned leads to the write
    // below.
    if (HasItem(Type::Glass, g.Id())) return g;
    const CosmeticGlass& fallback = AllGlasses().front();
    UseItem(Type::Glass, fallback.Id());
    return fallback;
}

std::string Cosmetics::GetUnlockableGlass(bool isRV) {
    std::vector<const CosmeticGlass*> candidates;
    // The price picks the group: a skin at 250 belongs to the coin draw, one at -1 to the video
    // draw, and the free skin at 0 to neither.
    for (const CosmeticGlass& g : AllGlasses())
        if (isRV ? g.GetPrice() < 0 : g.GetPrice() > 0) candidates.push_back(&g);
    if (candidates.empty()) return AllGlasses().front().Id();
    // The game's own generator, so that a seeded run draws the same skins.
    for (size_t n = candidates.size(); n >= 2; --n)
        std::swap(candidates[n - 1],
                  candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)))]);
    // The list is shuffled by now, so taking the first skin not owned is a random pick among those
    // still to get. A running limited ownership counts as owned here.
    for (const CosmeticGlass* g : candidates)
        if (!HasItem(Type::Glass, g->Id())) return g->Id();
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]
        ->Id();
}

int64_t Cosmetics::NowSeconds() {
    return g_clock();
}

void Cosmetics::SetClockForTests(int64_t (*clock)()) {
    // Null puts the system clock back.
    g_clock = clock ? clock : &SystemNow;
}

}  // namespace brimful
