#include "game/economy/UserData.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/economy/SurpriseEggs.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

namespace brimful {

namespace {

// One stored value and its cache; a cache read under an older store generation is stale.
template <class T>
struct Cached {
    std::string_view key;
    T value = 0;
    uint64_t generation = 0;
    bool loaded = false;

    T Get() {
        if (!loaded || generation != SecurePrefs::Generation()) {
            if constexpr (sizeof(T) == 8)
                value = SecurePrefs::GetLong(key);
            else
                value = SecurePrefs::GetInt(key);
            loaded = true;
            generation = SecurePrefs::Generation();
        }
        return value;
    }
    void Set(T v) {
        if constexpr (sizeof(T) == 8)
            SecurePrefs::SetLong(key, v);
        else
            SecurePrefs::SetInt(key, v);
        value = v;
        loaded = true;
        generation = SecurePrefs::Generation();
    }
};

struct Wallet {
    Cached<int64_t> coins{Global::UserCoins};
    Cached<int64_t> hints{Global::UserHints};
    Cached<int32_t> normal{Global::UserNormalEggProgress};
    Cached<int32_t> golden{Global::UserGoldenEggProgress};
    std::vector<SurpriseEgg> pendingNormal;
    std::vector<SurpriseEgg> pendingGolden;
    // The pending eggs were read from the store under this generation.
    bool pendingLoaded = false;
    uint64_t pendingGeneration = 0;
};

Wallet& W() {
    static Wallet wallet;
    return wallet;
}

// The pending eggs as stored: a JSON list of the eggs' stored forms, normal eggs first, each kind in the
// order earned. Each egg is a text of its own, so that one damaged egg is dropped alone.
void StorePending() {
    engine::JsonValue list = engine::JsonValue::array();
    for (const std::vector<SurpriseEgg>* pending : {&W().pendingNormal, &W().pendingGolden})
        for (const SurpriseEgg& egg : *pending)
            list.push_back(egg.ToData());
    if (list.empty())
        SecurePrefs::DeleteKey(UserData::PendingEggsKey);
    else
        SecurePrefs::SetString(UserData::PendingEggsKey, list.dump());
    W().pendingGeneration = SecurePrefs::Generation();
}

// Reads the pending eggs from the store when the store was replaced since (or never read).
void LoadPending() {
    Wallet& w = W();
    if (w.pendingLoaded && w.pendingGeneration == SecurePrefs::Generation()) return;
    w.pendingLoaded = true;
    w.pendingNormal.clear();
    w.pendingGolden.clear();
    w.pendingGeneration = SecurePrefs::Generation();
    const std::string text = SecurePrefs::GetString(UserData::PendingEggsKey);
    if (text.empty()) return;
    engine::JsonValue list;
    std::string why;
    if (!engine::Json::TryParse(text, list, &why) || !list.is_array()) {
        engine::Log::Error("UserData: the pending surprise eggs cannot be read (" + why + "); dropped");
        SecurePrefs::DeleteKey(UserData::PendingEggsKey);
        w.pendingGeneration = SecurePrefs::Generation();
        return;
    }
    bool dropped = false;
    for (size_t i = 0; i < list.size(); ++i) {
        // Read as stored: the rewards were made concrete when the egg was earned, and drawing a coin
        // range again would change what the egg holds.
        engine::JsonValue egg;
        SurpriseEgg read;
        const bool ok = list[i].is_string() &&
                        engine::Json::TryParse(list[i].get<std::string>(), egg, &why) && egg.is_object() &&
                        engine::Json::FromJson(egg, read, "SurpriseEgg");
        if (!ok || (read.type != SurpriseEgg::Type::Normal && read.type != SurpriseEgg::Type::Golden)) {
            engine::Log::Error("UserData: pending surprise egg " + std::to_string(i + 1) + " (" +
                               list[i].dump() + ") is not an egg; dropped");
            dropped = true;
            continue;
        }
        (read.type == SurpriseEgg::Type::Normal ? w.pendingNormal : w.pendingGolden)
            .push_back(std::move(read));
    }
    if (dropped) StorePending();
}

// Adds to a stored amount, stopping at the ends of int64 rather than wrapping round.
int64_t Add(Cached<int64_t>& c, int64_t value) {
    int64_t now = 0;
    if (__builtin_add_overflow(c.Get(), value, &now))
        now = value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    c.Set(now);
    return now;
}

// The progress cache, requirement and pending list of an egg kind; none for a kind without them.
struct EggKind {
    Cached<int32_t>* progress;
    int32_t requirement;
    std::vector<SurpriseEgg>* pending;
};

std::optional<EggKind> Kind(SurpriseEgg::Type type) {
    switch (type) {
        case SurpriseEgg::Type::Normal:
            return EggKind{&W().normal, Global::NormalEggProgressRequirement, &W().pendingNormal};
        case SurpriseEgg::Type::Golden:
            return EggKind{&W().golden, Global::GoldenEggProgressRequirement, &W().pendingGolden};
    }
    return std::nullopt;
}

}  // namespace

int64_t UserData::Coins() {
    return W().coins.Get();
}
int64_t UserData::Hints() {
    return W().hints.Get();
}
int32_t UserData::NormalEggProgress() {
    return W().normal.Get();
}
int32_t UserData::GoldenEggProgress() {
    return W().golden.Get();
}

int64_t UserData::AddCoins(int64_t value) {
    return Add(W().coins, value);
}
int64_t UserData::AddHints(int64_t value) {
    return Add(W().hints, value);
}
int64_t UserData::AddCoinsUponLevelCompletion() {
    return AddCoins(Global::CoinsRewardUponLevelCompletion);
}

void UserData::AddEggProgress(int32_t value) {
    AddNormalEggProgress(value);
    AddGoldenEggProgress(value);
}
int32_t UserData::AddEggProgress(SurpriseEgg::Type type, int32_t value) {
    std::optional<EggKind> kind = Kind(type);
    if (!kind) return value;
    // Summed wide, so that a large gift of points cannot wrap round before the eggs are taken off.
    int64_t p = static_cast<int64_t>(kind->progress->Get()) + value;
    if (p >= kind->requirement) LoadPending();
    bool earned = false;
    while (p >= kind->requirement) {
        SurpriseEgg egg = SurpriseEggs::Random(type);
        egg.ValidateRewards();
        kind->pending->push_back(std::move(egg));
        p -= kind->requirement;
        earned = true;
    }
    if (earned) StorePending();
    kind->progress->Set(static_cast<int32_t>(p));
    return kind->progress->value;
}

void UserData::SetEggProgress(SurpriseEgg::Type type, int32_t value) {
    if (std::optional<EggKind> kind = Kind(type)) kind->progress->Set(value);
}

std::vector<SurpriseEgg> UserData::SurpriseEggRewards() {
    LoadPending();
    std::vector<SurpriseEgg> taken;
    taken.reserve(W().pendingNormal.size() + W().pendingGolden.size());
    for (std::vector<SurpriseEgg>* pending : {&W().pendingNormal, &W().pendingGolden}) {
        for (SurpriseEgg& egg : *pending)
            taken.push_back(std::move(egg));
        pending->clear();
    }
    if (!taken.empty()) StorePending();
    return taken;
}

size_t UserData::PendingSurpriseEggCount() {
    LoadPending();
    return W().pendingNormal.size() + W().pendingGolden.size();
}

void UserData::Reset() {
    W() = Wallet{};
}

}  // namespace brimful
