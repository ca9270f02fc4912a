#include "game/economy/UserData.h"

#include <optional>
#include <string_view>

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
};

Wallet& W() {
    static Wallet wallet;
    return wallet;
}

int64_t Add(Cached<int64_t>& c, int64_t value) {
    c.Get();
    int64_t now = SecurePrefs::AddLong(c.key, value);
    c.value = now;
    c.generation = SecurePrefs::Generation();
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
    while (p >= kind->requirement) {
        SurpriseEgg egg = SurpriseEggs::Random(type);
        egg.ValidateRewards();
        kind->pending->push_back(std::move(egg));
        p -= kind->requirement;
    }
    kind->progress->Set(static_cast<int32_t>(p));
    return kind->progress->value;
}

void UserData::SetEggProgress(SurpriseEgg::Type type, int32_t value) {
    if (std::optional<EggKind> kind = Kind(type)) kind->progress->Set(value);
}

std::vector<SurpriseEgg> UserData::SurpriseEggRewards() {
    std::vector<SurpriseEgg> taken;
    taken.reserve(W().pendingNormal.size() + W().pendingGolden.size());
    for (std::vector<SurpriseEgg>* pending : {&W().pendingNormal, &W().pendingGolden}) {
        for (SurpriseEgg& egg : *pending)
            taken.push_back(std::move(egg));
        pending->clear();
    }
    return taken;
}

void UserData::Reset() {
    W() = Wallet{};
}

}  // namespace brimful
