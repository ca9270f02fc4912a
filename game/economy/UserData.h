#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/economy/SurpriseEgg.h"

namespace brimful {

// The player's wallet: the coin balance, the number of hints, the progress towards the next normal and
// golden surprise egg, and the eggs earned and not yet hatched. Values live in the settings store and are
// cached after their first read; every change is written through to the store at once. A cache that the
// store has replaced since (a loaded save, a reset) is read again.
class UserData {
public:
    // The store key of the eggs earned and not yet taken: a JSON list of the eggs' stored forms.
    static constexpr std::string_view PendingEggsKey = "surprise_eggs_pending";

    // The cached values; absent keys read as 0.
    static int64_t Coins();
    static int64_t Hints();
    static int32_t NormalEggProgress();
    static int32_t GoldenEggProgress();

    // Adds value (negative spends) to the stored amount and returns the new one. The amount is not kept
    // from going below 0 (callers check before spending), but it stops at the ends of int64 instead of
    // wrapping round.
    static int64_t AddCoins(int64_t value);
    static int64_t AddHints(int64_t value);
    // AddCoins of the first-completion reward (100).
    static int64_t AddCoinsUponLevelCompletion();

    // One progress point of both kinds per newly completed level.
    static void AddEggProgress(int32_t value);
    static void AddEggProgressUponLevelCompletion() { AddEggProgress(1); }
    // Adds to one kind; each full requirement (5 normal, 30 golden) earns an egg of the kind (drawn at
    // random, its rewards validated), which waits until SurpriseEggRewards takes it, and is taken off.
    // Returns the remaining progress; a kind without a requirement returns value and stores nothing.
    static int32_t AddEggProgress(SurpriseEgg::Type type, int32_t value);
    static int32_t AddNormalEggProgress(int32_t value) {
        return AddEggProgress(SurpriseEgg::Type::Normal, value);
    }
    static int32_t AddGoldenEggProgress(int32_t value) {
        return AddEggProgress(SurpriseEgg::Type::Golden, value);
    }
    // Sets and stores the progress of one kind (a kind without a store key is ignored).
    static void SetEggProgress(SurpriseEgg::Type type, int32_t value);
    static void SetNormalEggProgress(int32_t value) { SetEggProgress(SurpriseEgg::Type::Normal, value); }
    static void SetGoldenEggProgress(int32_t value) { SetEggProgress(SurpriseEgg::Type::Golden, value); }

    // Takes the eggs earned and not yet taken: every normal egg, then every golden one, each kind in the
    // order earned. The pending eggs are then gone, so a second read right after is empty. Pending eggs
    // are kept in the store, so that an egg earned by a win is still there after a restart; a stored egg
    // that cannot be read is dropped with an error line and the others stay.
    static std::vector<SurpriseEgg> SurpriseEggRewards();
    // How many eggs wait, without taking them.
    static size_t PendingSurpriseEggCount();
    // Forgets the cache and the pending eggs (tests).
    static void Reset();
};

}  // namespace brimful
