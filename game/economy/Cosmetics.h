#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/CosmeticGlass.h"
#include "game/util/Event.h"

namespace brimful {

// The catalogue of the twelve glass skins and the record, in the settings store, of which ones the
// player owns (for good, or for a limited time) and which one is worn. Entry 0 ("glass-boy") is the
// default skin and the answer to every unknown id.
class Cosmetics {
public:
    // The kinds of cosmetics; only glasses exist.
    enum class Type : int32_t { Glass = 0 };

    // Builds the catalogue (once; later calls only repeat the default-skin check) and gives the player
    // the default skin, worn, when not owned yet.
    static void Initialize();
    // Every glass skin, in catalogue order (built on first use).
    static const std::vector<CosmeticGlass>& AllGlasses();
    // Whether id names a glass skin of the catalogue.
    static bool IsGlass(std::string_view id);

    // The key word of a kind ("glass").
    static std::string TypeToString(Type type);
    // "cosmetic_glass_<id>": owned for good (only its presence counts).
    static std::string CosmeticKey(Type type, std::string_view id);
    // "cosmetic_used_glass": the id worn.
    static std::string CosmeticUsedKey(Type type);
    // "cosmetic_glass_<id>_limited_duration" and "..._limited_start" (seconds; the start counted from
    // 0001-01-01 UTC).
    static std::string CosmeticLimitedDurationKey(Type type, std::string_view id);
    static std::string CosmeticLimitedStartKey(Type type, std::string_view id);

    // Owns the item for good, or for duration seconds from now.
    static void UnlockItem(Type type, std::string_view id);
    static void UnlockItem(Type type, std::string_view id, int64_t duration);
    // Wears the item; wearing another glass skin than the one worn raises GlassWorn.
    static void UseItem(Type type, std::string_view id);
    // Raised with the id stored as the worn glass skin each time one is worn, so that the glasses shown
    // re-dress at once (they ask GetUsedGlass, which applies the fallbacks).
    static Event<const std::string&>& GlassWorn();
    // Owned for good, or within a limited ownership that has not run out.
    static bool HasItem(Type type, std::string_view id);
    // Seconds left of a limited ownership, 0 when none is left.
    static int64_t GetUnlockLimitedDuration(Type type, std::string_view id);

    // The skin of that id; the default skin for an unknown or empty id.
    static const CosmeticGlass& GetGlass(std::string_view id);
    // The skin worn; when it is not owned (a lapsed limited skin), the default skin is worn instead. A
    // stored id the catalogue does not know (a damaged store) gives the default skin with one warning
    // line naming it, and stays stored.
    static const CosmeticGlass& GetUsedGlass();
    // A skin the player can still get: among those sold for coins, or (isRV) those unlocked by video, a
    // random one not owned; when all are owned, a random one of them.
    static std::string GetUnlockableGlass() { return GetUnlockableGlass(false); }
    static std::string GetUnlockableRVGlass() { return GetUnlockableGlass(true); }
    static std::string GetUnlockableGlass(bool isRV);

    // Whole seconds since 0001-01-01 UTC now (tests may set a clock).
    static int64_t NowSeconds();
    static void SetClockForTests(int64_t (*clock)());
};

}  // namespace brimful
