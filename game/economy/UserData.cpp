#include "game/economy/UserData.h"

#include <limits>
#include <string_view>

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
    int32_t pendingNormal = 0;
    int32_t pendingGolden = 0;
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

int32_t AddProgress(Cached<int32_t>& c, int32_t value, int32_t requirement, int32_t& pending) {
    int64_t p = static_cast<int64_t>(c.Get()) + value;
    while (p >= requirement) {
        ++pending;
        p -= requirement;
    }
    c.Set(static_cast<int32_t>(p));
    return c.value;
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
int32_t UserData::AddNormalEggProgress(int32_t value) {
    return AddProgress(W().normal, value, Global::NormalEggProgressRequirement, W().pendingNormal);
}
int32_t UserData::AddGoldenEggProgress(int32_t value) {
    return AddProgress(W().golden, value, Global::GoldenEggProgressRequirement, W().pendingGolden);
}
void UserData::SetNormalEggProgress(int32_t value) {
    W().normal.Set(value);
}
void UserData::SetGoldenEggProgress(int32_t value) {
    W().golden.Set(value);
}

int32_t UserData::PendingNormalEggs() {
    return W().pendingNormal;
}
int32_t UserData::PendingGoldenEggs() {
    return W().pendingGolden;
}

void UserData::Reset() {
    W() = Wallet{};
}

}  // namespace brimful
